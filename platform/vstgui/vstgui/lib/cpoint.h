/*
 * A plain two-coordinate value with arithmetic. The mutating methods change the point in place and
 * return it, so calls can be chained; += and -= both go through offset.
 */
#pragma once
// CPoint: a point or a size in view coordinates (pixels at zoom 1, y grows downwards).

#include "vstgui/lib/vstguibase.h"

namespace VSTGUI {

struct CPoint
{
    constexpr CPoint (CCoord x = 0., CCoord y = 0.) noexcept : x (x), y (y) {}

    // Sets both coordinates at once and returns the point for chaining.
    CPoint& operator() (CCoord px, CCoord py) noexcept
    {
        x = px;
        y = py;
        return *this;
    }
    bool operator== (const CPoint& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!= (const CPoint& other) const noexcept { return !(*this == other); }

    CPoint operator+ (const CPoint& other) const noexcept { return {x + other.x, y + other.y}; }
    CPoint operator- (const CPoint& other) const noexcept { return {x - other.x, y - other.y}; }
    // Unary minus negates both coordinates.
    CPoint operator- () const noexcept { return {-x, -y}; }
    CPoint& operator+= (const CPoint& other) noexcept { return offset (other.x, other.y); }
    CPoint& operator-= (const CPoint& other) noexcept { return offset (-other.x, -other.y); }

    CPoint& offset (CCoord dx, CCoord dy) noexcept
    {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset (const CPoint& other) noexcept { return offset (other.x, other.y); }
    // Subtracts other: (5,5).offsetInverse ((2,3)) gives (3,2).
    CPoint& offsetInverse (const CPoint& other) noexcept { return offset (-other.x, -other.y); }

    CCoord x;
    CCoord y;
};

} // namespace VSTGUI

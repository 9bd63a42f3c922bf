/*
 * An axis-aligned rectangle stored as four edges. Sizes and corners are derived from the edges on
 * demand, and each mutator edits the edges in place and returns the rectangle for chaining. Width
 * and height are negative when an edge pair is reversed, until normalize is called. bound and
 * unite never produce a reversed rectangle from valid inputs: bound clamps a gap to zero size, and
 * unite ignores empty rectangles.
 */
#pragma once
// CRect: an axis-aligned rectangle, left/top inclusive, right/bottom exclusive.

#include "vstgui/lib/cpoint.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

struct CRect
{
    constexpr CRect () noexcept = default;
    constexpr CRect (CCoord left, CCoord top, CCoord right, CCoord bottom) noexcept
    : left (left), top (top), right (right), bottom (bottom)
    {
    }
    /// From an origin and a size.
    constexpr CRect (const CPoint& origin, const CPoint& size) noexcept
    : left (origin.x), top (origin.y), right (origin.x + size.x), bottom (origin.y + size.y)
    {
    }

    CRect& operator() (CCoord l, CCoord t, CCoord r, CCoord b) noexcept
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    bool operator== (const CRect& o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!= (const CRect& o) const noexcept { return !(*this == o); }

    // Negative when right < left; normalize swaps such edges.
    CCoord getWidth () const noexcept { return right - left; }
    CCoord getHeight () const noexcept { return bottom - top; }
    // Keeps left and moves right.
    CRect& setWidth (CCoord w) noexcept
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight (CCoord h) noexcept
    {
        bottom = top + h;
        return *this;
    }
    CPoint getTopLeft () const noexcept { return {left, top}; }
    CPoint getTopRight () const noexcept { return {right, top}; }
    CPoint getBottomLeft () const noexcept { return {left, bottom}; }
    CPoint getBottomRight () const noexcept { return {right, bottom}; }
    CPoint getSize () const noexcept { return {getWidth (), getHeight ()}; }
    // For (0,0,10,20) the centre is (5,10).
    CPoint getCenter () const noexcept { return {left + getWidth () / 2., top + getHeight () / 2.}; }
    CRect& setTopLeft (const CPoint& p) noexcept
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    CRect& setBottomRight (const CPoint& p) noexcept
    {
        right = p.x;
        bottom = p.y;
        return *this;
    }
    CRect& setSize (const CPoint& size) noexcept
    {
        right = left + size.x;
        bottom = top + size.y;
        return *this;
    }

    CRect& offset (CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset (const CPoint& p) noexcept { return offset (p.x, p.y); }
    CRect& offsetInverse (const CPoint& p) noexcept { return offset (-p.x, -p.y); }
    /// Moves the rectangle so that its top-left corner is at (x, y), keeping its size.
    CRect& moveTo (CCoord x, CCoord y) noexcept { return offset (x - left, y - top); }
    // Shifts by the difference from the current top-left, so width and height are unchanged.
    CRect& moveTo (const CPoint& p) noexcept { return moveTo (p.x, p.y); }
    /// Moves the rectangle to the origin, keeping its size.
    CRect& originize () noexcept { return moveTo (0., 0.); }
    /// Shrinks by dx on the left and right and by dy on the top and bottom.
    CRect& inset (CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& inset (const CPoint& p) noexcept { return inset (p.x, p.y); }
    // Grows by negating the inset: extend (2,3) on (0,0,10,10) gives (-2,-3,12,13).
    CRect& extend (CCoord dx, CCoord dy) noexcept { return inset (-dx, -dy); }
    /// Swaps the edges where right < left or bottom < top.
    CRect& normalize () noexcept
    {
        if (left > right)
            std::swap (left, right);
        if (top > bottom)
            std::swap (top, bottom);
        return *this;
    }
    /// Rounds outwards to whole pixels.
    CRect& makeIntegral () noexcept
    {
        // (0.5,1.2,9.1,9.9) becomes (0,1,10,10), always covering the original area.
        left = std::floor (left);
        top = std::floor (top);
        right = std::ceil (right);
        bottom = std::ceil (bottom);
        return *this;
    }

    // Zero width or height counts as empty, as does a reversed rectangle.
    bool isEmpty () const noexcept { return right <= left || bottom <= top; }
    bool pointInside (const CPoint& p) const noexcept
    {
        // The right and bottom edges are excluded: (10,5) is not inside (0,0,10,10).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool rectOverlap (const CRect& o) const noexcept
    {
        // Rectangles that only share an edge do not overlap: (0,0,10,10) and (10,0,20,10) give
        // false.
        return right > o.left && left < o.right && bottom > o.top && top < o.bottom;
    }
    /// Intersection with o (empty when they do not overlap).
    CRect& bound (const CRect& o) noexcept
    {
        left = std::max (left, o.left);
        top = std::max (top, o.top);
        right = std::min (right, o.right);
        bottom = std::min (bottom, o.bottom);
        // Disjoint rectangles collapse to zero size: (0,0,10,10) bound (20,0,30,10) gets left 20
        // and right 10, then right becomes 20.
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
        return *this;
    }
    /// Smallest rectangle that holds both (an empty one adds nothing).
    CRect& unite (const CRect& o) noexcept
    {
        // An empty argument leaves this rectangle unchanged, so a zero-size bound result adds
        // nothing.
        if (o.isEmpty ())
            return *this;
        // An empty rectangle is replaced by o, so its own position does not widen the union.
        if (isEmpty ())
            return *this = o;
        left = std::min (left, o.left);
        top = std::min (top, o.top);
        right = std::max (right, o.right);
        bottom = std::max (bottom, o.bottom);
        return *this;
    }

    CCoord left {0.};
    CCoord top {0.};
    CCoord right {0.};
    CCoord bottom {0.};
};

} // namespace VSTGUI

#pragma once
// CGraphicsTransform: a 2-D affine transform, x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy.

#include "vstgui/lib/crect.h"

namespace VSTGUI {

class CGraphicsTransform
{
public:
    constexpr CGraphicsTransform (double m11 = 1., double m12 = 0., double m21 = 0., double m22 = 1.,
                                  double dx = 0., double dy = 0.) noexcept
    : m11 (m11), m12 (m12), m21 (m21), m22 (m22), dx (dx), dy (dy)
    {
    }

    /// Adds a translation applied after the current transform.
    CGraphicsTransform& translate (double x, double y) noexcept
    {
        dx += x;
        dy += y;
        return *this;
    }
    CGraphicsTransform& translate (const CPoint& p) noexcept { return translate (p.x, p.y); }
    /// Adds a scaling (about the origin) applied after the current transform.
    CGraphicsTransform& scale (double sx, double sy) noexcept
    {
        m11 *= sx;
        m12 *= sx;
        dx *= sx;
        m21 *= sy;
        m22 *= sy;
        dy *= sy;
        return *this;
    }

    /// The transform that applies `first` and then this one.
    CGraphicsTransform operator* (const CGraphicsTransform& first) const noexcept
    {
        return CGraphicsTransform (m11 * first.m11 + m12 * first.m21, m11 * first.m12 + m12 * first.m22,
                                   m21 * first.m11 + m22 * first.m21, m21 * first.m12 + m22 * first.m22,
                                   m11 * first.dx + m12 * first.dy + dx, m21 * first.dx + m22 * first.dy + dy);
    }
    bool operator== (const CGraphicsTransform& o) const noexcept
    {
        return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && dx == o.dx && dy == o.dy;
    }
    bool operator!= (const CGraphicsTransform& o) const noexcept { return !(*this == o); }

    bool isInvariant () const noexcept { return *this == CGraphicsTransform (); }

    /// The inverse; the identity when the transform cannot be inverted.
    CGraphicsTransform inverse () const noexcept
    {
        const double det = m11 * m22 - m12 * m21;
        if (det == 0.)
            return CGraphicsTransform ();
        const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
        return CGraphicsTransform (i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy));
    }

    CPoint& transform (CPoint& p) const noexcept
    {
        const double x = m11 * p.x + m12 * p.y + dx;
        const double y = m21 * p.x + m22 * p.y + dy;
        p.x = x;
        p.y = y;
        return p;
    }
    /// Transforms the corners and takes their bounding box.
    CRect& transform (CRect& r) const noexcept
    {
        CPoint a (r.left, r.top), b (r.right, r.top), c (r.left, r.bottom), d (r.right, r.bottom);
        transform (a);
        transform (b);
        transform (c);
        transform (d);
        r.left = std::min (std::min (a.x, b.x), std::min (c.x, d.x));
        r.right = std::max (std::max (a.x, b.x), std::max (c.x, d.x));
        r.top = std::min (std::min (a.y, b.y), std::min (c.y, d.y));
        r.bottom = std::max (std::max (a.y, b.y), std::max (c.y, d.y));
        return r;
    }
    CPoint transformed (CPoint p) const noexcept { return transform (p); }
    CRect transformed (CRect r) const noexcept { return transform (r); }

    double m11, m12, m21, m22, dx, dy;
};

} // namespace VSTGUI

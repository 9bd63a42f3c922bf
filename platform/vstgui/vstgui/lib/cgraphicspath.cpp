#include "vstgui/lib/cgraphicspath.h"

namespace VSTGUI {

namespace {
CGraphicsPath::Element makeElement (CGraphicsPath::Element::Type type)
{
    CGraphicsPath::Element e {};
    e.type = type;
    return e;
}
} // namespace

void CGraphicsPath::beginSubpath (const CPoint& start)
{
    auto e = makeElement (Element::kBeginSubpath);
    e.points[0] = start;
    elements.push_back (e);
}

void CGraphicsPath::addLine (const CPoint& end)
{
    auto e = makeElement (Element::kLine);
    e.points[0] = end;
    elements.push_back (e);
}

void CGraphicsPath::addBezierCurve (const CPoint& control1, const CPoint& control2, const CPoint& end)
{
    auto e = makeElement (Element::kBezierCurve);
    e.points[0] = end;
    e.points[1] = control1;
    e.points[2] = control2;
    elements.push_back (e);
}

void CGraphicsPath::addArc (const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    auto e = makeElement (Element::kArc);
    e.rect = rect;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.clockwise = clockwise;
    elements.push_back (e);
}

void CGraphicsPath::addEllipse (const CRect& rect)
{
    auto e = makeElement (Element::kEllipse);
    e.rect = rect;
    elements.push_back (e);
}

void CGraphicsPath::addRect (const CRect& rect)
{
    auto e = makeElement (Element::kRect);
    e.rect = rect;
    elements.push_back (e);
}

void CGraphicsPath::addRoundRect (const CRect& rect, CCoord radius)
{
    auto e = makeElement (Element::kRoundRect);
    e.rect = rect;
    e.radius = radius;
    elements.push_back (e);
}

void CGraphicsPath::closeSubpath () { elements.push_back (makeElement (Element::kCloseSubpath)); }

CRect CGraphicsPath::getBoundingBox () const
{
    bool first = true;
    CRect box;
    auto addPoint = [&] (const CPoint& p) {
        if (first)
        {
            box = CRect (p.x, p.y, p.x, p.y);
            first = false;
            return;
        }
        box.left = std::min (box.left, p.x);
        box.top = std::min (box.top, p.y);
        box.right = std::max (box.right, p.x);
        box.bottom = std::max (box.bottom, p.y);
    };
    for (const auto& e : elements)
    {
        switch (e.type)
        {
            case Element::kBeginSubpath:
            case Element::kLine: addPoint (e.points[0]); break;
            case Element::kBezierCurve:
                addPoint (e.points[0]);
                addPoint (e.points[1]);
                addPoint (e.points[2]);
                break;
            case Element::kArc:
            case Element::kEllipse:
            case Element::kRect:
            case Element::kRoundRect:
                addPoint (e.rect.getTopLeft ());
                addPoint (e.rect.getBottomRight ());
                break;
            case Element::kCloseSubpath: break;
        }
    }
    return box;
}

} // namespace VSTGUI

#pragma once
// CGraphicsPath: a recorded sequence of sub-paths (lines, curves, arcs, rectangles, ellipses)
// that a draw context fills or strokes. Platform-free: the backend replays the elements.

#include "vstgui/lib/crect.h"
#include "vstgui/lib/vstguifwd.h"
#include <vector>

namespace VSTGUI {

class CGraphicsPath : public CBaseObject
{
public:
    struct Element
    {
        enum Type
        {
            kBeginSubpath,
            kLine,
            kBezierCurve,
            kArc,
            kEllipse,
            kRect,
            kRoundRect,
            kCloseSubpath
        };
        Type type;
        CPoint points[3]; ///< end point first; bezier: end, control 1, control 2
        CRect rect;       ///< arc, ellipse, rect, round rect
        double startAngle {0.}, endAngle {0.}; ///< arc, degrees, 0 = +x axis, growing clockwise
        bool clockwise {true};                 ///< arc
        CCoord radius {0.};                    ///< round rect
    };

    CGraphicsPath () = default;

    /// Starts a new sub-path at start.
    void beginSubpath (const CPoint& start);
    /// A straight line from the current point to end.
    void addLine (const CPoint& end);
    void addBezierCurve (const CPoint& control1, const CPoint& control2, const CPoint& end);
    /// An elliptic arc inside rect from startAngle to endAngle (degrees).
    void addArc (const CRect& rect, double startAngle, double endAngle, bool clockwise);
    /// A closed ellipse inside rect, as a sub-path of its own.
    void addEllipse (const CRect& rect);
    /// A closed rectangle, as a sub-path of its own.
    void addRect (const CRect& rect);
    /// A closed rectangle with round corners of the given radius.
    void addRoundRect (const CRect& rect, CCoord radius);
    /// Closes the current sub-path with a line back to its start.
    void closeSubpath ();

    /// Drops every element.
    void clear () { elements.clear (); }
    bool isEmpty () const { return elements.empty (); }
    const std::vector<Element>& getElements () const { return elements; }
    /// Bounding box of all points and rectangles (control points included).
    CRect getBoundingBox () const;

private:
    std::vector<Element> elements;
};

} // namespace VSTGUI

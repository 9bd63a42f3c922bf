#pragma once
// CGraphicsPath: a recorded sequence of sub-paths (lines, curves, arcs, rectangles, ellipses)
// that a draw context fills or strokes. Platform-free: the backend replays the elements.

#include "vstgui/lib/crect.h"
#include "vstgui/lib/vstguifwd.h"
#include <cstdint>
#include <vector>

namespace VSTGUI {

class CGraphicsPath : public CBaseObject
{
public:
    /// One recorded step, kept small: a redrawn curve holds some ten thousand of them.
    struct Element
    {
        enum Type : uint32_t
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
        uint32_t extra {0}; ///< bezier, arc, ellipse, rect, round rect: index into getExtras()
        CPoint points[1];   ///< begin, line, bezier: the end point
    };
    /// What the larger elements need beside their type.
    struct ElementExtra
    {
        CPoint control1, control2;             ///< bezier
        CRect rect;                            ///< arc, ellipse, rect, round rect
        double startAngle {0.}, endAngle {0.}; ///< arc, degrees, 0 = +x axis, growing clockwise
        bool clockwise {true};                 ///< arc
        CCoord radius {0.};                    ///< round rect
    };

    /// Takes the storage of a recently released path when there is one, so that a view that
    /// builds its curve afresh on every redraw allocates nothing once warmed up.
    CGraphicsPath ();
    CGraphicsPath (const CGraphicsPath&) = default;
    ~CGraphicsPath () noexcept override;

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
    void clear ()
    {
        elements.clear ();
        extras.clear ();
    }
    bool isEmpty () const { return elements.empty (); }
    const std::vector<Element>& getElements () const { return elements; }
    const std::vector<ElementExtra>& getExtras () const { return extras; }
    const ElementExtra& getExtra (const Element& e) const { return extras[e.extra]; }
    /// Bounding box of all points and rectangles (control points included).
    CRect getBoundingBox () const;

private:
    void addWithExtra (Element::Type type, const ElementExtra& extra, const CPoint& end = CPoint ());

    std::vector<Element> elements;
    std::vector<ElementExtra> extras;
};

} // namespace VSTGUI

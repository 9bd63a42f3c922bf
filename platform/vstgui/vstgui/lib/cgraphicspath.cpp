/*
 * Records path elements in two vectors: small Element entries, and a side table of ElementExtra
 * for curves, arcs and shapes, which an element reaches through its extra index. The constructor
 * and destructor recycle the elements vector through a per-thread pool of at most four, so
 * repeated build-and-drop cycles reuse capacity; extras are not pooled. getBoundingBox walks the
 * recorded elements and grows one box over their points.
 */
#include "vstgui/lib/cgraphicspath.h"

namespace VSTGUI {

namespace {
// Element storage of released paths, per thread (paths are made and drawn on the UI thread).
struct ElementPool
{
    static constexpr size_t kMaxKept = 4;
    std::vector<std::vector<CGraphicsPath::Element>> kept;
    ~ElementPool () { alive = false; }
    // alive turns false when this thread's pool is destroyed, so a path released later on that
    // thread during thread exit leaves the pool alone instead of touching a destroyed vector.
    static thread_local bool alive;
};
thread_local bool ElementPool::alive = true;
thread_local ElementPool elementPool;
} // namespace

CGraphicsPath::CGraphicsPath ()
{
    if (ElementPool::alive && !elementPool.kept.empty ())
    {
        elements = std::move (elementPool.kept.back ());
        elementPool.kept.pop_back ();
    }
}

CGraphicsPath::~CGraphicsPath () noexcept
{
    // Only storage of at least 256 elements is kept; clear() empties it but keeps its capacity, so
    // the next path built on this thread starts with that room and does not allocate.
    if (ElementPool::alive && elements.capacity () >= 256 && elementPool.kept.size () < ElementPool::kMaxKept)
    {
        elements.clear ();
        elementPool.kept.push_back (std::move (elements));
    }
}

void CGraphicsPath::beginSubpath (const CPoint& start) { elements.push_back ({Element::kBeginSubpath, 0, {start}}); }

void CGraphicsPath::addLine (const CPoint& end) { elements.push_back ({Element::kLine, 0, {end}}); }

void CGraphicsPath::addWithExtra (Element::Type type, const ElementExtra& extra, const CPoint& end)
{
    // The index is taken before the push, so it names the slot the extra lands in: with three
    // extras already stored, this element gets 3.
    elements.push_back ({type, static_cast<uint32_t> (extras.size ()), {end}});
    extras.push_back (extra);
}

void CGraphicsPath::addBezierCurve (const CPoint& control1, const CPoint& control2, const CPoint& end)
{
    ElementExtra extra;
    extra.control1 = control1;
    extra.control2 = control2;
    addWithExtra (Element::kBezierCurve, extra, end);
}

void CGraphicsPath::addArc (const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    ElementExtra extra;
    extra.rect = rect;
    extra.startAngle = startAngle;
    extra.endAngle = endAngle;
    extra.clockwise = clockwise;
    // Arcs, ellipses, rects and round rects store no end point; addWithExtra fills points[0] with
    // a default CPoint.
    addWithExtra (Element::kArc, extra);
}

void CGraphicsPath::addEllipse (const CRect& rect)
{
    ElementExtra extra;
    extra.rect = rect;
    addWithExtra (Element::kEllipse, extra);
}

void CGraphicsPath::addRect (const CRect& rect)
{
    ElementExtra extra;
    extra.rect = rect;
    addWithExtra (Element::kRect, extra);
}

void CGraphicsPath::addRoundRect (const CRect& rect, CCoord radius)
{
    ElementExtra extra;
    extra.rect = rect;
    extra.radius = radius;
    addWithExtra (Element::kRoundRect, extra);
}

void CGraphicsPath::closeSubpath () { elements.push_back ({Element::kCloseSubpath, 0, {}}); }

CRect CGraphicsPath::getBoundingBox () const
{
    // When no element contributes a point, the box stays default-constructed.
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
                addPoint (getExtra (e).control1);
                addPoint (getExtra (e).control2);
                break;
            case Element::kArc:
            case Element::kEllipse:
            case Element::kRect:
            case Element::kRoundRect:
                // Shapes add their whole rect, so a partial arc still counts the full bounds of
                // its ellipse.
                addPoint (getExtra (e).rect.getTopLeft ());
                addPoint (getExtra (e).rect.getBottomRight ());
                break;
            case Element::kCloseSubpath: break;
        }
    }
    return box;
}

} // namespace VSTGUI

#include "vstgui/lib/platform/cairo/polylinestroke.h"

#include <cairo.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace VSTGUI {

namespace {

/// Shorter edges (device pixels) run straight up: the piece's left and right bound them.
constexpr double kVerticalEdge = 1e-9;
/// Pieces of less area (square device pixels) add nothing.
constexpr double kNoArea = 1e-12;
/// Spans closer than this (device pixels) are one: the pieces of a stroke meet along shared
/// edges, which the spans' rounding to float may part by a hair.
constexpr float kTouch = 1.f / 1024.f;

/// A span of a sub-column that meets neither of the two spans found there so far.
struct Detached
{
    int subColumn;
    float top, bottom;
};

/// The working storage of the last paint, kept for the next (the UI thread draws every frame at
/// the same size). Sized up only; the differences and the mask are all zero between paints.
struct Buffers
{
    std::vector<float> spanTop, spanBottom;   ///< per sub-column; empty while top >= bottom
    std::vector<float> otherTop, otherBottom; ///< a second span apart from the first, or empty
    std::vector<Detached> detached;
    std::vector<uint8_t> hasDetached; ///< per sub-column
    std::vector<float> differences;   ///< per pixel column, rows + 2 each: coverage down the rows
    std::vector<int> firstRow, endRow; ///< per pixel column: the rows the differences touch
    std::vector<uint8_t> mask;
};
Buffers& buffers ()
{
    static Buffers b;
    return b;
}

} // namespace

std::vector<PolylineStroke::Piece>& PolylineStroke::storedPieces ()
{
    static std::vector<Piece> pieces;
    return pieces;
}

namespace {

template <typename T>
void sizeAtLeast (std::vector<T>& v, size_t size, const T& value)
{
    if (v.size () < size)
        v.resize (size, value);
}

PolylineStroke::Point operator+ (PolylineStroke::Point a, PolylineStroke::Point b) { return {a.x + b.x, a.y + b.y}; }
PolylineStroke::Point operator- (PolylineStroke::Point a, PolylineStroke::Point b) { return {a.x - b.x, a.y - b.y}; }
PolylineStroke::Point operator* (double s, PolylineStroke::Point a) { return {s * a.x, s * a.y}; }

} // namespace

bool PolylineStroke::setPath (const std::vector<Point>& devicePoints, bool closedPath, const Pen& strokePen)
{
    points.clear ();
    if (!(strokePen.width > 0.) || !std::isfinite (strokePen.width))
        return false;
    for (const Point& p : devicePoints)
    {
        if (!std::isfinite (p.x) || !std::isfinite (p.y))
        {
            points.clear ();
            return false;
        }
        if (points.empty () || p.x != points.back ().x || p.y != points.back ().y)
            points.push_back (p);
    }
    if (closedPath && points.size () > 1 && points.front ().x == points.back ().x &&
        points.front ().y == points.back ().y)
        points.pop_back ();
    closed = closedPath;
    pen = strokePen;
    return true;
}

void PolylineStroke::addPiece (std::vector<Piece>& pieces, const Point* corners, int count)
{
    double twiceArea = 0., cx = 0., cy = 0.;
    Piece p {};
    p.left = p.right = corners[0].x;
    p.top = p.bottom = corners[0].y;
    for (int i = 0; i < count; ++i)
    {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % count];
        twiceArea += a.x * b.y - b.x * a.y;
        cx += a.x;
        cy += a.y;
        p.left = std::min (p.left, a.x);
        p.right = std::max (p.right, a.x);
        p.top = std::min (p.top, a.y);
        p.bottom = std::max (p.bottom, a.y);
    }
    if (std::fabs (twiceArea) < 2. * kNoArea)
        return;
    // The corners' mean lies inside a convex polygon: it tells on which side of each edge the piece is.
    cx /= count;
    cy /= count;
    for (int i = 0; i < count; ++i)
    {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % count];
        const double dx = b.x - a.x;
        if (std::fabs (dx) < kVerticalEdge)
            continue;
        const double slope = (b.y - a.y) / dx;
        p.edges[p.edgeCount++] = {a.x, a.y, slope, cy > a.y + slope * (cx - a.x)};
    }
    pieces.push_back (p);
}

void PolylineStroke::makePieces (std::vector<Piece>& pieces) const
{
    const size_t n = points.size ();
    if (n < 2)
        return;
    const size_t lines = closed ? n : n - 1;
    const double half = pen.width / 2.;
    auto direction = [&] (size_t line) {
        const Point d = points[(line + 1) % n] - points[line];
        return (1. / std::hypot (d.x, d.y)) * d;
    };
    // The wedge on the outer side of the turn at a vertex: between the two lines' corners there
    // (bevel), out to where their outer edges meet (miter) while that is within the miter limit,
    // as cairo decides it: 2 <= limit^2 (1 + in . out).
    auto addJoin = [&] (size_t vertex) {
        const Point in = direction ((vertex + lines - 1) % lines), out = direction (vertex);
        const double cross = in.x * out.y - in.y * out.x;
        const double dot = in.x * out.x + in.y * out.y;
        if (cross == 0.)
            return; // straight on, or straight back (a bevel of no area)
        const double side = cross > 0. ? -half : half;
        const Point v = points[vertex];
        const Point inCorner = v + side * Point {-in.y, in.x};
        const Point outCorner = v + side * Point {-out.y, out.x};
        if (pen.join == Join::miter && 2. <= pen.miterLimit * pen.miterLimit * (1. + dot))
        {
            const Point tip = v + (1. / (1. + dot)) * (inCorner + outCorner - 2. * v);
            const Point wedge[4] = {v, inCorner, tip, outCorner};
            addPiece (pieces, wedge, 4);
        }
        else
        {
            const Point wedge[3] = {v, inCorner, outCorner};
            addPiece (pieces, wedge, 3);
        }
    };
    // In the path's order, each join right after the line that leads to it: a vertical line meets
    // the pieces that reach it one after the other, each touching those before it.
    for (size_t line = 0; line < lines; ++line)
    {
        const Point d = direction (line);
        const Point normal = half * Point {-d.y, d.x};
        Point a = points[line], b = points[(line + 1) % n];
        if (!closed && pen.cap == Cap::square)
        {
            if (line == 0)
                a = a - half * d;
            if (line + 1 == lines)
                b = b + half * d;
        }
        const Point band[4] = {a + normal, b + normal, b - normal, a - normal};
        addPiece (pieces, band, 4);
        if (closed || line + 1 < lines)
            addJoin ((line + 1) % n);
    }
}

bool PolylineStroke::paint (cairo_t* cr, int clipLeft, int clipTop, int clipRight, int clipBottom) const
{
    const int columns = clipRight - clipLeft, rows = clipBottom - clipTop;
    if (points.size () < 2 || columns <= 0 || rows <= 0)
        return true;
    constexpr int N = kSubColumns;
    const int subColumns = columns * N;
    const size_t height = static_cast<size_t> (rows) + 2; // differences spill two past the last row
    Buffers& b = buffers ();
    std::vector<Piece>& pieces = storedPieces ();
    pieces.clear ();
    makePieces (pieces);

    b.spanTop.assign (static_cast<size_t> (subColumns), FLT_MAX);
    b.spanBottom.assign (static_cast<size_t> (subColumns), -FLT_MAX);
    b.otherTop.assign (static_cast<size_t> (subColumns), FLT_MAX);
    b.otherBottom.assign (static_cast<size_t> (subColumns), -FLT_MAX);
    b.detached.clear ();
    const size_t detachedLimit = static_cast<size_t> (subColumns) * 4;

    // Each piece's span at the centre of every sub-column it reaches, joined to the span there so
    // far. The pieces come in the path's order, so a piece nearly always meets the spans of those
    // before it; one that does not is held as a second span there (the pieces between usually
    // close the gap), and past that kept aside and merged exactly below.
    const double top = clipTop, bottom = clipBottom;
    for (const Piece& p : pieces)
    {
        if (p.right < clipLeft || p.left > clipRight || p.bottom < top || p.top > bottom)
            continue;
        const double from = std::clamp ((p.left - clipLeft) * N - 0.5, -1., static_cast<double> (subColumns));
        const double to = std::clamp ((p.right - clipLeft) * N - 0.5, -1., static_cast<double> (subColumns));
        const int first = std::max (0, static_cast<int> (std::ceil (from)));
        const int last = std::min (subColumns - 1, static_cast<int> (std::floor (to)));
        for (int k = first; k <= last; ++k)
        {
            const double x = clipLeft + (k + 0.5) / N;
            double t = std::max (p.top, top), u = std::min (p.bottom, bottom);
            for (int e = 0; e < p.edgeCount; ++e)
            {
                const Piece::Edge& edge = p.edges[e];
                const double y = edge.y + edge.slope * (x - edge.x);
                if (edge.above)
                    t = std::max (t, y);
                else
                    u = std::min (u, y);
            }
            if (!(t < u))
                continue;
            const size_t at = static_cast<size_t> (k);
            float ft = static_cast<float> (t), fu = static_cast<float> (u);
            float& spanTop = b.spanTop[at];
            float& spanBottom = b.spanBottom[at];
            float& otherTop = b.otherTop[at];
            float& otherBottom = b.otherBottom[at];
            if (spanTop >= spanBottom)
            {
                spanTop = ft;
                spanBottom = fu;
                continue;
            }
            if (ft > spanBottom + kTouch || fu < spanTop - kTouch)
            {
                // Apart from the span so far: joined to the other one, or it becomes the other one
                // (the pieces between often close the gap), or, past two, kept aside.
                if (otherTop >= otherBottom)
                {
                    otherTop = ft;
                    otherBottom = fu;
                    continue;
                }
                if (ft > otherBottom + kTouch || fu < otherTop - kTouch)
                {
                    b.detached.push_back ({k, ft, fu});
                    if (b.detached.size () > detachedLimit)
                        return false;
                    continue;
                }
                otherTop = std::min (otherTop, ft);
                otherBottom = std::max (otherBottom, fu);
                if (otherTop > spanBottom + kTouch || otherBottom < spanTop - kTouch)
                    continue;
                ft = otherTop;
                fu = otherBottom;
                otherTop = FLT_MAX;
                otherBottom = -FLT_MAX;
            }
            spanTop = std::min (spanTop, ft);
            spanBottom = std::max (spanBottom, fu);
            if (otherTop < otherBottom && otherTop <= spanBottom + kTouch && otherBottom >= spanTop - kTouch)
            {
                spanTop = std::min (spanTop, otherTop);
                spanBottom = std::max (spanBottom, otherBottom);
                otherTop = FLT_MAX;
                otherBottom = -FLT_MAX;
            }
        }
    }

    sizeAtLeast (b.differences, static_cast<size_t> (columns) * height, 0.f);
    sizeAtLeast (b.firstRow, static_cast<size_t> (columns), INT_MAX);
    sizeAtLeast (b.endRow, static_cast<size_t> (columns), 0);
    sizeAtLeast (b.hasDetached, static_cast<size_t> (subColumns), uint8_t {0});
    // A span's length within each pixel row, as differences down the pixel column: its top adds
    // the sub-column's share from there down, its bottom takes it away.
    constexpr float share = 1.f / N;
    auto addSpan = [&] (int k, float spanTop, float spanBottom) {
        const int column = k / N;
        float* d = b.differences.data () + static_cast<size_t> (column) * height;
        const float y0 = spanTop - static_cast<float> (clipTop), y1 = spanBottom - static_cast<float> (clipTop);
        const int i0 = std::clamp (static_cast<int> (y0), 0, rows), i1 = std::clamp (static_cast<int> (y1), 0, rows);
        const float f0 = std::clamp (y0 - i0, 0.f, 1.f), f1 = std::clamp (y1 - i1, 0.f, 1.f);
        d[i0] += share * (1.f - f0);
        d[i0 + 1] += share * f0;
        d[i1] -= share * (1.f - f1);
        d[i1 + 1] -= share * f1;
        b.firstRow[static_cast<size_t> (column)] = std::min (b.firstRow[static_cast<size_t> (column)], i0);
        b.endRow[static_cast<size_t> (column)] = std::max (b.endRow[static_cast<size_t> (column)], i1 + 2);
    };
    for (int k = 0; k < subColumns; ++k)
        if (b.otherTop[static_cast<size_t> (k)] < b.otherBottom[static_cast<size_t> (k)])
        {
            b.detached.push_back ({k, b.otherTop[static_cast<size_t> (k)], b.otherBottom[static_cast<size_t> (k)]});
            if (b.detached.size () > detachedLimit)
                return false;
        }
    for (const Detached& s : b.detached)
        b.hasDetached[static_cast<size_t> (s.subColumn)] = 1;
    for (int k = 0; k < subColumns; ++k)
        if (!b.hasDetached[static_cast<size_t> (k)] && b.spanTop[static_cast<size_t> (k)] < b.spanBottom[static_cast<size_t> (k)])
            addSpan (k, b.spanTop[static_cast<size_t> (k)], b.spanBottom[static_cast<size_t> (k)]);
    if (!b.detached.empty ())
    {
        // Where the stroke crosses a sub-column more than once: all its spans there, in order of
        // their tops, merged where they meet.
        for (int k = 0; k < subColumns; ++k)
            if (b.hasDetached[static_cast<size_t> (k)])
                b.detached.push_back ({k, b.spanTop[static_cast<size_t> (k)], b.spanBottom[static_cast<size_t> (k)]});
        std::sort (b.detached.begin (), b.detached.end (), [] (const Detached& l, const Detached& r) {
            return l.subColumn != r.subColumn ? l.subColumn < r.subColumn : l.top < r.top;
        });
        for (size_t i = 0; i < b.detached.size ();)
        {
            const int k = b.detached[i].subColumn;
            float spanTop = b.detached[i].top, spanBottom = b.detached[i].bottom;
            for (++i; i < b.detached.size () && b.detached[i].subColumn == k; ++i)
            {
                if (b.detached[i].top > spanBottom + kTouch)
                {
                    addSpan (k, spanTop, spanBottom);
                    spanTop = b.detached[i].top;
                }
                spanBottom = std::max (spanBottom, b.detached[i].bottom);
            }
            addSpan (k, spanTop, spanBottom);
            b.hasDetached[static_cast<size_t> (k)] = 0;
        }
    }

    // Down each pixel column, the sum of the differences is the coverage of each pixel.
    const int maskStride = cairo_format_stride_for_width (CAIRO_FORMAT_A8, columns);
    sizeAtLeast (b.mask, static_cast<size_t> (maskStride) * static_cast<size_t> (rows), uint8_t {0});
    int firstCovered = rows, endCovered = 0;
    for (int c = 0; c < columns; ++c)
    {
        int& from = b.firstRow[static_cast<size_t> (c)];
        int& end = b.endRow[static_cast<size_t> (c)];
        if (from >= end)
            continue;
        float* d = b.differences.data () + static_cast<size_t> (c) * height;
        float sum = 0.f;
        for (int row = from; row < end; ++row)
        {
            sum += d[row];
            d[row] = 0.f;
            if (row < rows)
                b.mask[static_cast<size_t> (row) * static_cast<size_t> (maskStride) + static_cast<size_t> (c)] =
                    static_cast<uint8_t> (std::clamp (sum, 0.f, 1.f) * 255.f + 0.5f);
        }
        end = std::min (end, rows);
        firstCovered = std::min (firstCovered, from);
        endCovered = std::max (endCovered, end);
    }
    if (firstCovered < endCovered)
    {
        cairo_surface_t* surface = cairo_image_surface_create_for_data (
            b.mask.data () + static_cast<size_t> (firstCovered) * static_cast<size_t> (maskStride), CAIRO_FORMAT_A8,
            columns, endCovered - firstCovered, maskStride);
        cairo_mask_surface (cr, surface, clipLeft, clipTop + firstCovered);
        cairo_surface_destroy (surface);
    }
    // Clean for the next paint.
    for (int c = 0; c < columns; ++c)
    {
        int& from = b.firstRow[static_cast<size_t> (c)];
        int& end = b.endRow[static_cast<size_t> (c)];
        for (int row = from; row < end; ++row)
            b.mask[static_cast<size_t> (row) * static_cast<size_t> (maskStride) + static_cast<size_t> (c)] = 0;
        from = INT_MAX;
        end = 0;
    }
    return true;
}

} // namespace VSTGUI

#include "vstgui/lib/platform/cairo/monotonefill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace VSTGUI {

namespace {

/// The integral of clamp (s, 0, 1) over s from 0 to v.
double rampIntegral (double v)
{
    if (v <= 0.)
        return 0.;
    if (v <= 1.)
        return 0.5 * v * v;
    return v - 0.5;
}

/// The coverage rows and the mask of the last paint, kept for the next (the UI thread draws
/// every frame at the same size). Sized up only.
struct Buffers
{
    std::vector<float> cover;
    std::vector<uint8_t> mask;
};
Buffers& buffers ()
{
    static Buffers b;
    return b;
}

} // namespace

bool MonotoneFill::setContour (const std::vector<Point>& devicePoints)
{
    points.clear ();
    if (devicePoints.size () < 3)
        return false;
    // Count the turns of x along the closed contour: two at most (right, then back left).
    int turns = 0;
    int lastDirection = 0, firstDirection = 0;
    for (size_t i = 0; i < devicePoints.size (); ++i)
    {
        const Point& a = devicePoints[i];
        const Point& b = devicePoints[(i + 1) % devicePoints.size ()];
        if (!std::isfinite (a.x) || !std::isfinite (a.y))
            return false;
        const int direction = b.x > a.x ? 1 : (b.x < a.x ? -1 : 0);
        if (direction == 0)
            continue;
        if (firstDirection == 0)
            firstDirection = direction;
        else if (direction != lastDirection)
            ++turns;
        lastDirection = direction;
    }
    if (lastDirection != 0 && lastDirection != firstDirection)
        ++turns;
    if (turns > 2)
        return false;
    points = devicePoints;
    return true;
}

void MonotoneFill::addWithinRow (float* rowCover, double xa, double xb, double signedHeight, int columns)
{
    // The pixel starting at column c lies right of the edge by G (c + 1) of its width, averaged
    // over the edge's height in this row, G (u) = mean of clamp (u - x, 0, 1) along the edge.
    // The row holds differences: rowCover[c] += h (G (c + 1) - G (c)); a sum along the row gives
    // each pixel's area.
    const double x0 = std::min (xa, xb), x1 = std::max (xa, xb);
    const double cell = std::floor (x0);
    if (x1 <= cell + 1.)
    {
        // Within one pixel (a steep edge): the part right of the edge is 1 - (mean x - c).
        const int c = std::max (0, static_cast<int> (cell));
        const double right = std::clamp (cell + 1. - 0.5 * (x0 + x1), 0., 1.);
        rowCover[c] += static_cast<float> (signedHeight * right);
        rowCover[c + 1] += static_cast<float> (signedHeight * (1. - right));
        return;
    }
    const double span = x1 - x0;
    auto g = [&] (double u) {
        if (span < 1e-9)
            return std::clamp (u - 0.5 * (x0 + x1), 0., 1.);
        return (rampIntegral (u - x0) - rampIntegral (u - x1)) / span;
    };
    const int first = std::max (0, static_cast<int> (std::floor (x0)));
    const int last = std::min (columns + 1, static_cast<int> (std::floor (x1)) + 1);
    double below = g (first);
    for (int c = first; c <= last; ++c)
    {
        const double above = g (c + 1.);
        rowCover[c] += static_cast<float> (signedHeight * (above - below));
        below = above;
    }
}

void MonotoneFill::addEdge (Point a, Point b, std::vector<float>& cover, int left, int top, int right, int bottom,
                            size_t stride) const
{
    if (a.y == b.y)
        return;
    const double direction = a.y < b.y ? 1. : -1.;
    if (a.y > b.y)
        std::swap (a, b);
    // Left of the columns drawn, an edge still counts for the pixels to its right: it is moved
    // onto the left edge (split where it crosses it); right of them it counts for none.
    const double cuts[] = {static_cast<double> (left), static_cast<double> (right)};
    Point pieces[4] = {a};
    int count = 1;
    for (double cut : cuts)
        if ((a.x - cut) * (b.x - cut) < 0.)
            pieces[count++] = {cut, a.y + (cut - a.x) * (b.y - a.y) / (b.x - a.x)};
    pieces[count++] = b;
    if (count == 4 && pieces[1].y > pieces[2].y) // crossed both: in the order of y
        std::swap (pieces[1], pieces[2]);
    const int columns = right - left;
    for (int i = 0; i + 1 < count; ++i)
    {
        Point p = pieces[i], q = pieces[i + 1];
        if (q.y <= p.y)
            continue;
        const double slope = (q.x - p.x) / (q.y - p.y); // x per unit of y
        const int firstRow = static_cast<int> (std::max<double> (top, std::floor (p.y)));
        const int endRow = static_cast<int> (std::min<double> (bottom, std::ceil (q.y)));
        for (int row = firstRow; row < endRow; ++row)
        {
            const double ya = std::max (p.y, static_cast<double> (row));
            const double yb = std::min (q.y, row + 1.);
            if (yb <= ya)
                continue;
            const double xa = std::clamp (p.x + (ya - p.y) * slope, cuts[0], cuts[1]) - left;
            const double xb = std::clamp (p.x + (yb - p.y) * slope, cuts[0], cuts[1]) - left;
            addWithinRow (cover.data () + static_cast<size_t> (row - top) * stride, xa, xb, direction * (yb - ya),
                          columns);
        }
    }
}

void MonotoneFill::paint (cairo_t* cr, int clipLeft, int clipTop, int clipRight, int clipBottom) const
{
    if (points.empty ())
        return;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Point& p : points)
    {
        minX = std::min (minX, p.x);
        maxX = std::max (maxX, p.x);
        minY = std::min (minY, p.y);
        maxY = std::max (maxY, p.y);
    }
    // Columns from the clip's left edge (edges left of it still count), rows where the polygon is.
    // Bounded in double first: coordinates far outside (finite, but past int) stay out.
    if (!(maxX > clipLeft) || !(maxY > clipTop) || !(minY < clipBottom))
        return;
    const int left = clipLeft;
    const int right = static_cast<int> (std::min<double> (clipRight, std::ceil (maxX)));
    const int top = static_cast<int> (std::max<double> (clipTop, std::floor (minY)));
    const int bottom = static_cast<int> (std::min<double> (clipBottom, std::ceil (maxY)));
    if (right <= left || bottom <= top)
        return;
    const int columns = right - left, rows = bottom - top;
    const size_t stride = static_cast<size_t> (columns) + 2; // differences spill two past the row
    const int maskStride = cairo_format_stride_for_width (CAIRO_FORMAT_A8, columns);
    Buffers& b = buffers ();
    const size_t coverSize = stride * static_cast<size_t> (rows);
    const size_t maskSize = static_cast<size_t> (maskStride) * static_cast<size_t> (rows);
    if (b.cover.size () < coverSize)
        b.cover.assign (coverSize, 0.f);
    if (b.mask.size () < maskSize)
        b.mask.resize (maskSize);

    for (size_t i = 0; i < points.size (); ++i)
        addEdge (points[i], points[(i + 1) % points.size ()], b.cover, left, top, right, bottom, stride);

    int firstCovered = rows, lastCovered = -1;
    for (int row = 0; row < rows; ++row)
    {
        float* cover = b.cover.data () + static_cast<size_t> (row) * stride;
        uint8_t* mask = b.mask.data () + static_cast<size_t> (row) * static_cast<size_t> (maskStride);
        float sum = 0.f;
        unsigned any = 0;
        for (int c = 0; c < columns; ++c)
        {
            sum += cover[c];
            const float area = std::min (1.f, std::fabs (sum));
            mask[c] = static_cast<uint8_t> (area * 255.f + 0.5f);
            any |= mask[c];
        }
        std::fill (cover, cover + stride, 0.f); // ready for the next paint
        if (any != 0)
        {
            firstCovered = std::min (firstCovered, row);
            lastCovered = row;
        }
    }
    if (lastCovered < firstCovered)
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data (
        b.mask.data () + static_cast<size_t> (firstCovered) * static_cast<size_t> (maskStride), CAIRO_FORMAT_A8,
        columns, lastCovered - firstCovered + 1, maskStride);
    cairo_mask_surface (cr, surface, left, top + firstCovered);
    cairo_surface_destroy (surface);
}

} // namespace VSTGUI

#pragma once
// The fill of a polygon that no vertical line crosses more than twice (one closed contour whose
// x runs up on one side and back on the other, such as the region under a spectrum), painted
// with the exact area that the polygon covers of each pixel. Cairo's own anti-aliased fill
// samples 15 rows per pixel and walks every edge in each of them, which costs milliseconds for
// the two thousand crowded edges of a live spectrum; here each edge adds its signed area to the
// pixels it passes through, and one sum along each row gives the coverage. For such a polygon
// every point lies inside at most once, so the summed area is the covered area. The fill rule
// does not matter for it (winding and even-odd agree).

typedef struct _cairo cairo_t;

#include <cstddef>
#include <vector>

namespace VSTGUI {

class MonotoneFill
{
public:
    struct Point
    {
        double x, y;
    };

    /// Takes the contour in device pixels (closing it back to the first point). False, and
    /// nothing kept, when a vertical line may cross it more than twice.
    bool setContour (const std::vector<Point>& devicePoints);

    /// [UI thread] Paints the contour's fill with cr's source, within cr's clip: cr's transform
    /// must be the identity (device pixels) and clip the device rectangle drawn to.
    void paint (cairo_t* cr, int clipLeft, int clipTop, int clipRight, int clipBottom) const;

private:
    /// Adds the signed area of the edge from a to b (device pixels) to the coverage rows.
    void addEdge (Point a, Point b, std::vector<float>& cover, int left, int top, int right, int bottom,
                  size_t stride) const;
    /// Adds the part of an edge that lies within one pixel row (a.y, b.y in [row, row + 1]).
    static void addWithinRow (float* rowCover, double xa, double xb, double signedHeight, int columns);

    std::vector<Point> points;
};

} // namespace VSTGUI

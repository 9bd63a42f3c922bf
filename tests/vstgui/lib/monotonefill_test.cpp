// The cairo backend's exact fill: each pixel takes the area that the polygon covers of it (here
// against the area of the polygon clipped to the pixel's square), whichever way the contour runs
// and wherever it leaves the clip; contours that a vertical line crosses more than twice, or with
// a point that is not a number, are refused (cairo fills those).

#include "vstgui/lib/platform/cairo/monotonefill.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using VSTGUI::MonotoneFill;
using Point = MonotoneFill::Point;

namespace {

constexpr int kSize = 64;

/// The area of the polygon inside the unit square at (px, py): the polygon clipped to each of
/// the square's four sides in turn, then the shoelace formula.
double coveredArea (const std::vector<Point>& polygon, int px, int py)
{
    std::vector<Point> shape = polygon;
    auto clip = [&] (auto inside, auto cross) {
        std::vector<Point> out;
        for (size_t i = 0; i < shape.size (); ++i)
        {
            const Point a = shape[i], b = shape[(i + 1) % shape.size ()];
            if (inside (a))
                out.push_back (a);
            if (inside (a) != inside (b))
                out.push_back (cross (a, b));
        }
        shape = out;
    };
    auto atX = [] (double x) {
        return [x] (Point a, Point b) { return Point {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [] (double y) {
        return [y] (Point a, Point b) { return Point {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clip ([&] (Point p) { return p.x >= px; }, atX (px));
    clip ([&] (Point p) { return p.x <= px + 1; }, atX (px + 1));
    clip ([&] (Point p) { return p.y >= py; }, atY (py));
    clip ([&] (Point p) { return p.y <= py + 1; }, atY (py + 1));
    double twice = 0.;
    for (size_t i = 0; i < shape.size (); ++i)
    {
        const Point a = shape[i], b = shape[(i + 1) % shape.size ()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs (twice) / 2.;
}

/// A spectrum-like region: a jagged top edge, crowded at the right, closed below the clip.
std::vector<Point> jaggedRegion ()
{
    std::vector<Point> points {{-5., 30.}};
    uint32_t seed = 99;
    for (int i = 0; i < 400; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double x = -5. + 75. * std::pow (i / 399., 0.4);
        points.push_back ({x, 8. + 40. * ((seed >> 8) / 16777216.)});
    }
    points.push_back ({70., 70.});
    points.push_back ({-5., 70.});
    return points;
}

struct FillCase
{
    const char* what;
    std::vector<Point> contour;
    int clipLeft, clipTop, clipRight, clipBottom;
};

class ExactArea : public ::testing::TestWithParam<FillCase>
{
};

TEST_P (ExactArea, EachPixelTakesTheAreaItCovers)
{
    const FillCase& c = GetParam ();
    MonotoneFill fill;
    ASSERT_TRUE (fill.setContour (c.contour)) << c.what;
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create (surface);
    cairo_set_source_rgb (cr, 0., 0., 0.);
    cairo_paint (cr);
    cairo_rectangle (cr, c.clipLeft, c.clipTop, c.clipRight - c.clipLeft, c.clipBottom - c.clipTop);
    cairo_clip (cr);
    cairo_set_source_rgb (cr, 1., 1., 1.);
    fill.paint (cr, c.clipLeft, c.clipTop, c.clipRight, c.clipBottom);
    cairo_destroy (cr);
    cairo_surface_flush (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    const unsigned char* data = cairo_image_surface_get_data (surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inClip = x >= c.clipLeft && x < c.clipRight && y >= c.clipTop && y < c.clipBottom;
            const double expected = inClip ? 255. * coveredArea (c.contour, x, y) : 0.;
            const uint32_t pixel = reinterpret_cast<const uint32_t*> (data + static_cast<size_t> (y) * stride)[x];
            const int seen = static_cast<int> (pixel & 0xff);
            const int off = static_cast<int> (std::lround (std::fabs (seen - expected)));
            ASSERT_LE (off, 1) << c.what << " at " << x << "," << y << ": " << seen << " for " << expected;
        }
    cairo_surface_destroy (surface);
}

std::vector<Point> reversed (std::vector<Point> points)
{
    std::reverse (points.begin (), points.end ());
    return points;
}

INSTANTIATE_TEST_SUITE_P (
    Contours, ExactArea,
    ::testing::Values (
        FillCase {"a rectangle at fractional edges", {{10.25, 5.5}, {30.75, 5.5}, {30.75, 20.125}, {10.25, 20.125}}, 0,
                  0, kSize, kSize},
        FillCase {"a triangle with a steep and a shallow edge", {{3.3, 60.7}, {9.1, 2.2}, {58.6, 41.9}}, 0, 0, kSize,
                  kSize},
        FillCase {"the same triangle the other way round", reversed ({{3.3, 60.7}, {9.1, 2.2}, {58.6, 41.9}}), 0, 0,
                  kSize, kSize},
        FillCase {"a jagged region past every side of the clip", jaggedRegion (), 6, 12, 50, 40},
        FillCase {"a jagged region inside the whole surface", jaggedRegion (), 0, 0, kSize, kSize},
        FillCase {"a region reaching past the range of int", {{-3e9, 10.}, {3e9, 50.}, {3e9, 7e9}, {-3e9, 7e9}}, 0, 0,
                  kSize, kSize}),
    [] (const ::testing::TestParamInfo<FillCase>& info) { return "case" + std::to_string (info.index); });

TEST (ExactFillContour, MoreThanTwoCrossingsOrNotANumberAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const std::vector<std::vector<Point>> refused = {
        {{0., 0.}, {10., 0.}, {10., 10.}, {5., 5.}, {8., 8.}, {0., 10.}}, // back, forward, back
        {{0., 0.}, {10., 0.}, {nan, 10.}},
        {{0., 0.}, {10., 0.}},
    };
    for (const auto& contour : refused)
    {
        MonotoneFill fill;
        EXPECT_FALSE (fill.setContour (contour));
    }
}

} // namespace

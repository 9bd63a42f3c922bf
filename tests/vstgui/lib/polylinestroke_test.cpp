// The cairo backend's own stroke of a polyline: each pixel takes the coverage of the region that
// cairo strokes (the lines thickened to the pen's width, with its ends and joins). The reference
// is cairo's own stroke of the same path at 16 times the size, averaged over each 16x16 block,
// which holds the true coverage to a fraction of a level. The sub-columns leave each steep edge
// or tip that crosses a pixel row within half of one sub-column's share of it (8 levels of 255);
// where the tips crowd, as in a spectrum's upper octaves, two may cross the same pixel. Cairo's
// own stroke at the real size, with its 15 sample rows per pixel, is off from the same reference
// by as much (printed beside ours).

#include "vstgui/lib/platform/cairo/polylinestroke.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using VSTGUI::PolylineStroke;
using Point = PolylineStroke::Point;

namespace {

constexpr int kWidth = 120, kHeight = 80;
constexpr int kFine = 16; // the reference's pixels per pixel, each way

struct Clip
{
    int left, top, right, bottom;
};
constexpr Clip kWhole {0, 0, kWidth, kHeight};

cairo_line_join_t cairoJoin (PolylineStroke::Join j)
{
    return j == PolylineStroke::Join::bevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER;
}
cairo_line_cap_t cairoCap (PolylineStroke::Cap c)
{
    return c == PolylineStroke::Cap::square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
}

/// Coverage per pixel, 0..255, of what is painted within the clip.
using Coverage = std::vector<double>;

Coverage read (cairo_surface_t* surface, int scale)
{
    cairo_surface_flush (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    const unsigned char* data = cairo_image_surface_get_data (surface);
    Coverage c (static_cast<size_t> (kWidth * kHeight), 0.);
    for (int y = 0; y < kHeight * scale; ++y)
        for (int x = 0; x < kWidth * scale; ++x)
            c[static_cast<size_t> ((y / scale) * kWidth + x / scale)] +=
                data[static_cast<size_t> (y) * stride + x] / double (scale * scale);
    return c;
}

Coverage cairoStroke (const std::vector<Point>& points, bool closed, const PolylineStroke::Pen& pen, Clip clip,
                      int scale)
{
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_A8, kWidth * scale, kHeight * scale);
    cairo_t* cr = cairo_create (surface);
    cairo_scale (cr, scale, scale);
    cairo_rectangle (cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip (cr);
    cairo_set_line_width (cr, pen.width);
    cairo_set_line_join (cr, cairoJoin (pen.join));
    cairo_set_miter_limit (cr, pen.miterLimit);
    cairo_set_line_cap (cr, cairoCap (pen.cap));
    cairo_move_to (cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size (); ++i)
        cairo_line_to (cr, points[i].x, points[i].y);
    if (closed)
        cairo_close_path (cr);
    cairo_stroke (cr);
    cairo_destroy (cr);
    Coverage c = read (surface, scale);
    cairo_surface_destroy (surface);
    return c;
}

/// Ours, or an empty coverage when the stroke was refused.
Coverage ownStroke (const std::vector<Point>& points, bool closed, const PolylineStroke::Pen& pen, Clip clip,
                    bool* painted)
{
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create (surface);
    cairo_rectangle (cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip (cr);
    PolylineStroke stroke;
    *painted = stroke.setPath (points, closed, pen) && stroke.paint (cr, clip.left, clip.top, clip.right, clip.bottom);
    cairo_destroy (cr);
    Coverage c = read (surface, 1);
    cairo_surface_destroy (surface);
    return c;
}

// Paths in the view's pixels. Spectra and curves are drawn at 20 points per pixel and more.

std::vector<Point> graph (double (*f) (double), double step, double from = -2., double to = kWidth + 2.)
{
    std::vector<Point> points;
    for (double x = from; x <= to; x += step)
        points.push_back ({x, f (x)});
    return points;
}

std::vector<Point> gentleWave ()
{
    return graph ([] (double x) { return 40. + 15. * std::sin (x / 17.); }, 0.05);
}
std::vector<Point> sharpPeak ()
{
    return graph ([] (double x) { return 70. - 60. * std::exp (-std::pow ((x - 60.) / 1.5, 2.)); }, 0.4);
}
std::vector<Point> chirp ()
{
    return graph ([] (double x) { return 40. + 25. * std::sin (x * x / 250.); }, 0.05);
}

/// Like the upper octaves of a noisy spectrum: ever more points per pixel column, at random heights.
std::vector<Point> crowdedSpectrum ()
{
    std::vector<Point> points;
    uint32_t seed = 7;
    for (int i = 0; i < 1500; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double x = -2. + 124. * std::pow (i / 1499., 0.3);
        points.push_back ({x, 20. + 45. * ((seed >> 8) / 16777216.)});
    }
    return points;
}

/// A closed loop: most vertical lines cross its stroke twice.
std::vector<Point> ring ()
{
    std::vector<Point> points;
    for (int i = 0; i < 90; ++i)
        points.push_back ({60. + 35. * std::cos (i * M_PI / 45.), 40. + 30. * std::sin (i * M_PI / 45.)});
    return points;
}

PolylineStroke::Pen pen (double width, PolylineStroke::Join join = PolylineStroke::Join::miter,
                         PolylineStroke::Cap cap = PolylineStroke::Cap::butt)
{
    PolylineStroke::Pen p;
    p.width = width;
    p.join = join;
    p.cap = cap;
    return p;
}

struct StrokeCase
{
    const char* what;
    std::vector<Point> points;
    bool closed;
    PolylineStroke::Pen pen;
    Clip clip;
    double worstLevels; ///< the most any pixel may be off
};

constexpr double kOneEdge = 8.5;  // half a sub-column's share, and the rounding to a level
constexpr double kTwoTips = 16.5; // two tips in one pixel

class OwnStroke : public ::testing::TestWithParam<StrokeCase>
{
};

TEST_P (OwnStroke, EachPixelTakesTheCoverageOfCairosRegion)
{
    const StrokeCase& c = GetParam ();
    bool painted = false;
    const Coverage own = ownStroke (c.points, c.closed, c.pen, c.clip, &painted);
    ASSERT_TRUE (painted) << c.what;
    const Coverage truth = cairoStroke (c.points, c.closed, c.pen, c.clip, kFine);
    const Coverage cairos = cairoStroke (c.points, c.closed, c.pen, c.clip, 1);
    double worst = 0., sum = 0., signedSum = 0., cairoWorst = 0.;
    int stroked = 0;
    for (size_t i = 0; i < own.size (); ++i)
    {
        const double d = own[i] - truth[i];
        worst = std::max (worst, std::fabs (d));
        cairoWorst = std::max (cairoWorst, std::fabs (cairos[i] - truth[i]));
        if (truth[i] > 0. || own[i] > 0.)
        {
            sum += std::fabs (d);
            signedSum += d;
            ++stroked;
        }
    }
    ASSERT_GT (stroked, 0) << c.what;
    EXPECT_LE (worst, c.worstLevels) << c.what;
    EXPECT_LT (sum / stroked, 1.) << c.what;       // over the pixels the stroke touches
    EXPECT_LT (std::fabs (signedSum / stroked), 0.25) << c.what; // neither bolder nor fainter
    std::printf ("%s: worst %.1f (cairo's own %.1f), mean %.3f, bias %+.3f levels over %d pixels\n", c.what, worst,
                 cairoWorst, sum / stroked, signedSum / stroked, stroked);
}

INSTANTIATE_TEST_SUITE_P (
    Paths, OwnStroke,
    ::testing::Values (StrokeCase {"a gentle wave, 1 px", gentleWave (), false, pen (1.), kWhole, kOneEdge},
                       StrokeCase {"a gentle wave, 1.5 px", gentleWave (), false, pen (1.5), kWhole, kOneEdge},
                       StrokeCase {"a sharp peak's miter tip", sharpPeak (), false, pen (1.), kWhole, kOneEdge},
                       StrokeCase {"a sharp peak, bevelled", sharpPeak (), false, pen (1.5, PolylineStroke::Join::bevel),
                                   kWhole, kOneEdge},
                       StrokeCase {"a chirp's steep zigzag", chirp (), false, pen (1.), kWhole, kOneEdge},
                       StrokeCase {"a crowded spectrum", crowdedSpectrum (), false, pen (1.), kWhole, kTwoTips},
                       StrokeCase {"a crowded spectrum, clipped", crowdedSpectrum (), false, pen (1.), {17, 9, 93, 51}, kTwoTips},
                       StrokeCase {"square ends inside the view",
                                   graph ([] (double x) { return 30. + x / 3.; }, 0.5, 10.5, 100.25), false,
                                   pen (1.5, PolylineStroke::Join::miter, PolylineStroke::Cap::square), kWhole,
                                   kOneEdge},
                       StrokeCase {"a closed ring", ring (), true, pen (1.), kWhole, kOneEdge}),
    [] (const ::testing::TestParamInfo<StrokeCase>& info) { return "case" + std::to_string (info.index); });

TEST (OwnStrokeRefusal, WhatItCannotDrawIsLeftToCairoAndNothingIsPainted)
{
    // Forty runs back and forth: every vertical line crosses the stroke forty times.
    std::vector<Point> serpentine;
    for (int run = 0; run < 40; ++run)
    {
        const double y = 1.5 + run * 1.9;
        serpentine.push_back ({run % 2 ? 115. : 5., y});
        serpentine.push_back ({run % 2 ? 5. : 115., y});
    }
    bool painted = true;
    const Coverage own = ownStroke (serpentine, false, pen (1.), kWhole, &painted);
    EXPECT_FALSE (painted);
    EXPECT_TRUE (std::all_of (own.begin (), own.end (), [] (double v) { return v == 0.; }));

    const double nan = std::numeric_limits<double>::quiet_NaN ();
    PolylineStroke stroke;
    EXPECT_FALSE (stroke.setPath ({{0., 0.}, {nan, 3.}}, false, pen (1.)));
    EXPECT_FALSE (stroke.setPath ({{0., 0.}, {10., 3.}}, false, pen (0.)));
    EXPECT_FALSE (stroke.setPath ({{0., 0.}, {10., 3.}}, false, pen (nan)));
}

} // namespace

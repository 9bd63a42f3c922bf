// The cairo backend's line thinning: a curve sampled far finer than the pixels reaches cairo with
// fewer points than pixels, none of the left-out ones (of any data) further than the tolerance
// from what is drawn, the ends kept; lines that turn back and transforms it cannot measure pass
// everything.

#include "vstgui/lib/platform/cairo/linethinner.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using VSTGUI::LineThinner;

namespace {

struct Point
{
    double x, y;
};

/// cairo keeps path coordinates in 24.8 fixed point.
constexpr double kFixed = 1. / 256.;

class Thinning : public ::testing::Test
{
protected:
    void SetUp () override
    {
        surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, 1000, 400);
        cr = cairo_create (surface);
    }
    void TearDown () override
    {
        cairo_destroy (cr);
        cairo_surface_destroy (surface);
    }

    /// The points of a polyline as cairo holds them after the thinner (path units).
    std::vector<Point> thinned (const std::vector<Point>& given)
    {
        cairo_new_path (cr);
        LineThinner lines (cr);
        lines.moveTo (given.front ().x, given.front ().y);
        for (size_t i = 1; i < given.size (); ++i)
            lines.lineTo (given[i].x, given[i].y);
        lines.flush ();
        std::vector<Point> sent;
        cairo_path_t* path = cairo_copy_path (cr);
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        {
            const auto type = path->data[i].header.type;
            if (type == CAIRO_PATH_MOVE_TO || type == CAIRO_PATH_LINE_TO)
                sent.push_back ({path->data[i + 1].point.x, path->data[i + 1].point.y});
        }
        cairo_path_destroy (path);
        cairo_new_path (cr);
        return sent;
    }

    /// The sent points as the given ones they are (cairo rounds them to its fixed point).
    static std::vector<Point> asGiven (const std::vector<Point>& sent, const std::vector<Point>& given)
    {
        std::vector<Point> exact;
        size_t j = 0;
        for (const Point& p : sent)
        {
            while (j < given.size () && !(std::fabs (given[j].x - p.x) <= kFixed && std::fabs (given[j].y - p.y) <= kFixed))
                ++j;
            exact.push_back (j < given.size () ? given[j] : p);
        }
        return exact;
    }

    /// The y of the polyline at x (x within its span, the polyline advancing to the right).
    static double yAt (const std::vector<Point>& line, double x)
    {
        for (size_t i = 1; i < line.size (); ++i)
            if (x <= line[i].x)
            {
                const Point& a = line[i - 1];
                const Point& b = line[i];
                return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            }
        return line.back ().y;
    }

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

/// A smooth curve at 20 points per unit, as the EQ curve is built.
std::vector<Point> smoothCurve (double width)
{
    std::vector<Point> points;
    for (double x = -1.; x <= width + 1.; x += 0.05)
        points.push_back ({x, 150. + 100. * std::sin (x / 60.) + 30. * std::exp (-std::pow ((x - 300.) / 8., 2.))});
    return points;
}

TEST_F (Thinning, ASmoothCurveKeepsItsShapeWithFewerPointsThanPixels)
{
    for (double scale : {1., 2.})
    {
        cairo_identity_matrix (cr);
        cairo_scale (cr, scale, scale);
        const auto given = smoothCurve (400.);
        const auto sent = asGiven (thinned (given), given);
        EXPECT_LT (sent.size (), size_t (400. * scale)) << scale;
        EXPECT_GT (sent.size (), 10u) << scale;
        EXPECT_NEAR (sent.front ().x, given.front ().x, kFixed);
        EXPECT_NEAR (sent.back ().x, given.back ().x, kFixed);
        EXPECT_NEAR (sent.back ().y, given.back ().y, kFixed);
        double worst = 0.;
        for (const Point& p : given)
            worst = std::max (worst, std::fabs (yAt (sent, p.x) - p.y) * scale);
        EXPECT_LE (worst, LineThinner::kThinningPixels * 1.0001) << "device pixels, at scale " << scale;
    }
}

TEST_F (Thinning, JaggedDataStaysWithinTheToleranceToo)
{
    // A spectrum's dense end: many jagged bins per pixel, and runs of equal x (bins clamped to an
    // edge of the view).
    std::vector<Point> given;
    unsigned seed = 7;
    for (int i = 0; i < 4000; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        given.push_back ({std::min (100. + i * 0.1, 400.), 200. + double (seed >> 24) / 4. * (i % 50 < 25)});
    }
    const auto sent = asGiven (thinned (given), given);
    EXPECT_LT (sent.size (), given.size ());
    EXPECT_DOUBLE_EQ (sent.back ().y, given.back ().y);
    double worst = 0.;
    for (const Point& p : given)
        if (p.x < 400.)
            worst = std::max (worst, std::fabs (yAt (sent, p.x) - p.y));
    EXPECT_LE (worst, LineThinner::kThinningPixels * 1.0001);
}

TEST_F (Thinning, LinesThatGoUpOrBackAndRotatedPathsPassAsTheyAre)
{
    const std::vector<Point> zigzag = {{10., 10.}, {50., 10.}, {50., 80.}, {20., 80.}, {20., 30.}, {90., 30.}};
    const auto sent = thinned (zigzag);
    ASSERT_EQ (sent.size (), zigzag.size ());
    for (size_t i = 0; i < sent.size (); ++i)
    {
        EXPECT_NEAR (sent[i].x, zigzag[i].x, kFixed) << i;
        EXPECT_NEAR (sent[i].y, zigzag[i].y, kFixed) << i;
    }
    // A line with a tremor far below a pixel: thinned to its ends, but under a rotation, where the
    // thinning cannot measure the pixels, kept whole (cairo itself merges only lines of equal
    // slope, which the tremor never has twice in a row).
    std::vector<Point> fine;
    for (int i = 0; i < 200; ++i)
        fine.push_back ({10. + 0.05 * i, 50. + 0.01 * (i % 2)});
    EXPECT_EQ (thinned (fine).size (), 2u);
    cairo_rotate (cr, 0.3);
    EXPECT_EQ (thinned (fine).size (), fine.size ());
}

} // namespace

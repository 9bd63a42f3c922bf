// What EQCurveView::draw asks of its context: frame, grid, spectrum region and curve, placed on
// the log frequency axis (10 Hz .. 22 kHz) and the two level scales. Recorded, not painted.

#include "bandvalues.h"
#include "recordingcontext.h"
#include "views/eqcurveview.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/platform/cairo/offscreen.h"
#include <string>
#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include <vector>

using namespace VSTGUI;
using viewtest::bandValues;
using viewtest::RecordingContext;

namespace {

// The view's rectangle, 20..620 by 10..310, lies inside the 700 × 400 recording context.
constexpr double kLeft = 20., kTop = 10., kWidth = 600., kHeight = 300.;

struct DrawingFixture : ::testing::Test
{
    SharedPointer<EQCurveView> view =
        makeOwned<EQCurveView> (CRect (kLeft, kTop, kLeft + kWidth, kTop + kHeight), nullptr, -1, nullptr);
    // The context records each drawing call instead of painting it.
    RecordingContext context {CRect (0, 0, 700, 400)};

    void draw () { view->draw (&context); }

    // Paths in drawing order: spectrum fill, spectrum outline, curve.
    const RecordingContext::Path& spectrumFill () const { return context.paths.at (0); }
    // at throws when fewer paths were recorded, as happens without a device, so a missing path
    // fails the test.
    const RecordingContext::Path& spectrumOutline () const { return context.paths.at (1); }
    const RecordingContext::Path& curve () const { return context.paths.at (2); }

    // The curve's own points: without the begin point and the two closing corners.
    std::vector<CPoint> curvePoints () const
    {
        // The begin point is at x = kLeft − 1 and the two closing corners lie one unit below the
        // bottom edge.
        const auto& p = curve ().points;
        return std::vector<CPoint> (p.begin () + 1, p.end () - 2);
    }

    // The same magnitudes are passed 400 times, so any smoothing across calls has settled on them
    // before drawing.
    void steadySpectrum (const std::vector<float>& magnitudes, double rate)
    {
        for (int i = 0; i < 400; ++i)
            view->setSpectrum (magnitudes.data (), rate);
    }
};

// The axis spans 10 Hz to 22 kHz, a ratio of 2200; 1000 Hz gives log 100 / log 2200 ≈ 0.5984 of
// the width, about x = 379.0.
double axisX (double hz) { return kLeft + kWidth * std::log (hz / 10.) / std::log (2200.); }

TEST_F (DrawingFixture, FrameThenGridThenSpectrumThenCurveThenFrame)
{
    view->setBorderColor (CColor (40, 50, 60, 77));
    view->setBackColor (CColor (1, 2, 3, 255));
    // The border has alpha 77, so the grid test below shows the grid ignores that alpha.
    draw ();

    // Two rectangles: the filled and stroked background first, and a stroked frame drawn last over
    // everything.
    ASSERT_EQ (context.rects.size (), 2u);
    EXPECT_EQ (context.rects[0].rect, view->getViewSize ());
    EXPECT_EQ (context.rects[0].style, kDrawFilledAndStroked);
    EXPECT_EQ (context.rects[0].fill, CColor (1, 2, 3, 255));
    EXPECT_EQ (context.rects[0].frame, CColor (40, 50, 60, 77));
    EXPECT_EQ (context.rects[1].style, kDrawStroked);
    EXPECT_EQ (context.rects[1].frame, CColor (40, 50, 60, 77));
    EXPECT_EQ (context.rects[1].width, 1.);

    // 28 vertical and 6 horizontal grid lines, the border colour at alpha 128 whatever its own.
    ASSERT_EQ (context.lines.size (), 34u);
    for (const auto& line : context.lines)
    {
        EXPECT_EQ (line.frame, CColor (40, 50, 60, 128));
        EXPECT_EQ (line.width, 1.);
    }
    ASSERT_EQ (context.paths.size (), 3u);
    // The base class's isDirty is called by qualified name.
    EXPECT_FALSE (view->CView::isDirty ()); // draw ends by clearing the mark
}

TEST_F (DrawingFixture, VerticalGridLinesSitOnTheLogAxis)
{
    draw ();
    // Every multiple within each decade from 20 Hz to 20 kHz, 28 in all; none at 10 Hz, the left
    // edge.
    const double hz[] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900,
                         1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
    ASSERT_GE (context.lines.size (), 28u);
    for (size_t i = 0; i < 28; ++i)
    {
        const auto& line = context.lines[i];
        EXPECT_NEAR (line.start.x, axisX (hz[i]), 1e-9) << hz[i];
        EXPECT_EQ (line.end.x, line.start.x);
        EXPECT_EQ (line.start.y, kTop + kHeight); // drawn bottom to top
        EXPECT_EQ (line.end.y, kTop);
    }
    // The two the drawing fixes exactly.
    EXPECT_DOUBLE_EQ (context.lines[17].start.x, kLeft + 0.5983683665968956 * kWidth);
    EXPECT_DOUBLE_EQ (context.lines[26].start.x, kLeft + 0.8975525498953433 * kWidth);
}

TEST_F (DrawingFixture, HorizontalGridLinesEveryFiveDbWithNoneAtTheBottom)
{
    draw ();
    ASSERT_EQ (context.lines.size (), 34u);
    // The height covers 30 dB of the curve scale, so one line every 50 units at k × 5 dB; the
    // middle line is 0 dB and the bottom edge gets none.
    const double expectedY[] = {kTop, kTop + kHeight / 6., kTop + 2. * kHeight / 6., kTop + kHeight / 2.,
                                kTop + 4. * kHeight / 6., kTop + 5. * kHeight / 6.};
    for (size_t k = 0; k < 6; ++k)
    {
        const auto& line = context.lines[28 + k];
        EXPECT_NEAR (line.start.y, expectedY[k], 1e-9) << k;
        EXPECT_EQ (line.end.y, line.start.y);
        EXPECT_EQ (line.start.x, kLeft);
        EXPECT_EQ (line.end.x, kLeft + kWidth);
    }
}

TEST_F (DrawingFixture, SpectrumFillAndOutlineStyles)
{
    view->setFFTFillColor (CColor (10, 20, 30, 5));
    view->setFFTLineColor (CColor (70, 80, 90, 100));
    draw ();
    const auto& fill = spectrumFill ();
    EXPECT_EQ (fill.mode, CDrawContext::kPathFilled);
    // The fill takes the fill colour's RGB with alpha 204, whatever alpha was set.
    EXPECT_EQ (fill.fill, CColor (10, 20, 30, 204));
    EXPECT_EQ (fill.frame, kTransparentCColor);
    EXPECT_EQ (fill.width, 0.);
    EXPECT_EQ (fill.drawMode, CDrawMode (kAntiAliasing));
    EXPECT_EQ (fill.lineStyle, kLineSolid);
    EXPECT_TRUE (fill.closed);
    // A begin point, one point per bin (2049), and two closing corners.
    EXPECT_EQ (fill.points.size (), 1u + 2049u + 2u);

    const auto& outline = spectrumOutline ();
    EXPECT_EQ (outline.mode, CDrawContext::kPathStroked);
    EXPECT_EQ (outline.frame, CColor (70, 80, 90, 100));
    EXPECT_EQ (outline.width, 1.);
    EXPECT_EQ (outline.drawMode, CDrawMode (kAntiAliasing));
}

TEST_F (DrawingFixture, SpectrumLevelsAndBinPlacement)
{
    // Bins at 0 dB, -36 dB, -72 dB and silence, cycling; 48 kHz places bins 1877.. past 22 kHz.
    const float levels[] = {1.f, static_cast<float> (std::pow (10., -36. / 20.)),
                            static_cast<float> (std::pow (10., -72. / 20.)), 0.f};
    // Every bin gets a level from the four-step cycle.
    std::vector<float> x (EQCurveView::kNumBins);
    for (int i = 0; i < EQCurveView::kNumBins; ++i)
        x[i] = levels[i % 4];
    steadySpectrum (x, 48000.);
    view->setLevel (1.); // Level moves the curve only
    draw ();

    const auto& p = spectrumFill ().points;
    const double bottom = kTop + kHeight;
    // The spectrum scale runs from 0 dB at the top to −72 dB at the bottom, so −36 dB sits halfway
    // and silence stays at the bottom.
    const double expectedY[] = {kTop, kTop + kHeight / 2., bottom, bottom};
    EXPECT_EQ (p[0].x, kLeft - 1.);
    EXPECT_NEAR (p[0].y, kTop, 1e-3);
    for (int i = 0; i < EQCurveView::kNumBins; ++i)
    {
        ASSERT_NEAR (p[1 + i].y, expectedY[i % 4], 2e-3) << i;
        // Bin centres are (i + 0.5) × 48000 / 4096; bin 1876 is at about 21990 Hz and bin 1877 at
        // about 22002 Hz.
        const double hz = (i + 0.5) * 48000. / 4096.;
        const double expectedX = hz < 10. ? kLeft : hz > 22000. ? kLeft + kWidth : axisX (hz);
        ASSERT_NEAR (p[1 + i].x, expectedX, 1e-3) << i;
    }
    EXPECT_EQ (p[1].x, kLeft);                       // bin 0 below 10 Hz
    EXPECT_LT (p[1 + 1876].x, kLeft + kWidth);       // bin 1876 below 22 kHz
    EXPECT_EQ (p[1 + 1877].x, kLeft + kWidth);       // from bin 1877 on the right edge
    // p[2050] and p[2051] are the closing corners after the last bin at p[2049].
    EXPECT_EQ (p[2050], CPoint (kLeft + kWidth + 1., bottom + 1.));
    EXPECT_EQ (p[2051], CPoint (kLeft - 1., bottom + 1.));
}

TEST_F (DrawingFixture, NewViewCollapsesSpectrumAndDrawsAFlatMiddleLine)
{
    draw ();
    const auto& p = spectrumFill ().points;
    for (int i = 0; i < EQCurveView::kNumBins; ++i)
        ASSERT_EQ (p[1 + i], CPoint (kLeft, kTop + kHeight)) << i;

    // 20 points per unit from x = -1 to width + 1; the step is accumulated, so the last one may
    // fall just short of the end.
    const auto points = curvePoints ();
    // (600 + 2) / 0.05 + 1 = 12041 points, give or take one.
    EXPECT_NEAR (static_cast<double> (points.size ()), (kWidth + 2.) / 0.05 + 1., 1.);
    for (const auto& q : points)
        ASSERT_NEAR (q.y, kTop + kHeight / 2., 1e-9);
    EXPECT_NEAR (points.front ().x, kLeft - 1., 1e-12);
    EXPECT_NEAR (points[1].x - points[0].x, 0.05, 1e-9);
    EXPECT_NEAR (points.back ().x, kLeft + kWidth + 1., 0.05);
}

TEST_F (DrawingFixture, CurveStyleIsAStrokedLineNeverFilled)
{
    view->setLineColor (CColor (200, 100, 0, 99));
    draw ();
    const auto& c = curve ();
    EXPECT_EQ (c.mode, CDrawContext::kPathStroked);
    EXPECT_EQ (c.frame, CColor (200, 100, 0, 99));
    EXPECT_EQ (c.width, 1.5);
    EXPECT_EQ (c.drawMode, CDrawMode (kAntiAliasing));
    EXPECT_TRUE (c.closed);
    // The curve starts at the middle height, 0 dB, and closes through the two corners one unit
    // below and outside the view.
    EXPECT_EQ (c.points.front (), CPoint (kLeft - 1., kTop + kHeight / 2.));
    EXPECT_EQ (c.points[c.points.size () - 2], CPoint (kLeft + kWidth + 1., kTop + kHeight + 1.));
    EXPECT_EQ (c.points.back (), CPoint (kLeft - 1., kTop + kHeight + 1.));
}

TEST_F (DrawingFixture, FlatCurveFollowsLevelOnly)
{
    const struct
    {
        double level;
        bool bypass;
        double yFraction;
    } cases[] = {
        {1., false, 0.1}, {0., false, 0.9}, {0.5, false, 0.5}, {1., true, 0.5}, {0., true, 0.5},
    };
    for (const auto& c : cases)
    {
        view->setLevel (c.level);
        view->setBand (bandValues (1000., 1., 0., tolvane::Bell), c.bypass, 1, 96000.);
        // Paths are cleared so curve() at index 2 is this draw's curve; lines and rectangles still
        // accumulate but are not checked here.
        context.paths.clear ();
        draw ();
        for (const auto& q : curvePoints ())
            ASSERT_NEAR (q.y, kTop + c.yFraction * kHeight, 1e-9) << c.level << " " << c.bypass;
    }
}

// The curve's height at a band's frequency, one band at a time: what the band reads there.
struct BandAtItsFrequency
{
    const char* name;
    double hz, q, db;
    tolvane::BandType type;
    int order;
    // What the band's own response gives in dB at its frequency.
    double expectedDb;
};

class CurveAtBandFrequency : public DrawingFixture, public ::testing::WithParamInterface<BandAtItsFrequency>
{
};

TEST_P (CurveAtBandFrequency, HeightMatchesTheBandsGain)
{
    const auto& c = GetParam ();
    view->setBand (bandValues (c.hz, c.q, c.db, c.type, c.order), false, 2, 96000.);
    draw ();
    const auto points = curvePoints ();
    // The curve point nearest the band's frequency on the axis.
    const double x = axisX (c.hz);
    auto nearest = points.front ();
    for (const auto& q : points)
        if (std::abs (q.x - x) < std::abs (nearest.x - x))
            nearest = q;
    // Curve points are 0.05 apart, so the nearest one is within half a step.
    ASSERT_NEAR (nearest.x, x, 0.025);
    // 0.025 units off the frequency on the steepest slope (24 dB/octave) is under 0.05.
    EXPECT_NEAR (nearest.y, kTop + kHeight * (-c.expectedDb / 30. + 0.5), 0.05) << c.name;

    // A bell's centre is the curve's extreme.
    if (c.type == tolvane::Bell)
    {
        double extreme = nearest.y;
        for (const auto& q : points)
            extreme = c.db > 0 ? std::min (extreme, q.y) : std::max (extreme, q.y);
        EXPECT_NEAR (extreme, nearest.y, 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Bands, CurveAtBandFrequency,
    ::testing::Values (BandAtItsFrequency {"bell_up", 1000., 2., 12., tolvane::Bell, 0, 12.},
                       BandAtItsFrequency {"bell_down", 100., 1., -6., tolvane::Bell, 0, -6.},
                       BandAtItsFrequency {"shelf12_half_gain", 5000., 0.7, 8., tolvane::HighShelf12, 0, 4.},
                       BandAtItsFrequency {"lowpass24_minus3", 2000., 1., 0., tolvane::LowPass, 3,
                                           20. * std::log10 (std::sqrt (0.5))},
                       BandAtItsFrequency {"highpass6_minus3", 300., 1., 0., tolvane::HighPass, 0,
                                           20. * std::log10 (std::sqrt (0.5))}),
    [] (const ::testing::TestParamInfo<BandAtItsFrequency>& info) { return std::string (info.param.name); });

TEST_F (DrawingFixture, BandsAddInDecibelsAndLevelShiftsTheCurve)
{
    view->setBand (bandValues (1000., 2., 12., tolvane::Bell), false, 2, 96000.);
    view->setBand (bandValues (100., 2., -6., tolvane::Bell), false, 4, 96000.);
    draw ();
    const auto points = curvePoints ();
    const double x = axisX (1000.);
    for (const auto& q : points)
        if (std::abs (q.x - x) < 0.025)
        {
            // setBand's slot argument counts from 1: slots 2 and 4 are bandFilters[1] and [3];
            // their gains add in decibels.
            const double both = 20. * (std::log10 (view->bandFilters[1].magnitudeAt (1000.)) +
                                       std::log10 (view->bandFilters[3].magnitudeAt (1000.)));
            EXPECT_NEAR (q.y, kTop + kHeight * (-both / 30. + 0.5), 0.02);
        }

    // The Level offset shifts the whole curve.
    view->setLevel (0.75); // +6 dB
    context.paths.clear ();
    draw ();
    const auto shifted = curvePoints ();
    ASSERT_EQ (shifted.size (), points.size ());
    // Every 97th point is checked.
    for (size_t i = 0; i < points.size (); i += 97)
        ASSERT_NEAR (shifted[i].y, points[i].y - kHeight * 6. / 30., 1e-9);
}

TEST_F (DrawingFixture, CurveIsNotLimitedToTheView)
{
    // Two +12 dB bells on one spot plus +12 dB Level: +36 dB, far above the top edge.
    view->setBand (bandValues (1000., 1., 12., tolvane::Bell), false, 1, 96000.);
    view->setBand (bandValues (1000., 1., 12., tolvane::Bell), false, 5, 96000.);
    view->setLevel (1.);
    draw ();
    double highest = 1e9;
    for (const auto& q : curvePoints ())
        highest = std::min (highest, q.y);
    // −36/30 + 0.5 = −0.7, so the top is at y = 10 − 210 = −200, well above the view's top edge at
    // 10.
    EXPECT_NEAR (highest, kTop + kHeight * (-36. / 30. + 0.5), 0.05);
}

TEST_F (DrawingFixture, WithoutADeviceOnlyThePathsAreSkipped)
{
    // The second argument makes the context report no device.
    RecordingContext noDevice (CRect (0, 0, 700, 400), false);
    // The view is marked dirty first, so clearing the mark during draw can be seen.
    view->setDirty (true);
    view->draw (&noDevice);
    EXPECT_EQ (noDevice.paths.size (), 0u);
    EXPECT_EQ (noDevice.rects.size (), 2u);
    EXPECT_EQ (noDevice.lines.size (), 34u);
    EXPECT_FALSE (view->CView::isDirty ());
}

TEST_F (DrawingFixture, SizeToFitTakesTheBackgroundBitmapSize)
{
    const CRect before (10, 20, 50, 40);
    view->setViewSize (before);
    // Without a background there is nothing to fit: false is returned and the size is kept.
    EXPECT_FALSE (view->sizeToFit ());
    EXPECT_EQ (view->getViewSize (), before);

    // A 200 x 100 background picture.
    RenderedImage image;
    image.width = 200;
    image.height = 100;
    image.pixels.assign (200 * 100, CColor (10, 200, 30, 255));
    const std::string path = ::testing::TempDir () + "eqcurve_background.png";
    // The picture is written as a PNG file and loaded back as the bitmap by its path.
    ASSERT_TRUE (writeImageToPNG (image, path));
    auto bitmap = makeOwned<CBitmap> (CResourceDescription (path.c_str ()));
    ASSERT_TRUE (bitmap->isLoaded ());
    view->setBackground (bitmap);
    EXPECT_TRUE (view->sizeToFit ());
    // The top-left corner stays put and the size becomes the bitmap's 200 × 100; the mouseable
    // area follows.
    EXPECT_EQ (view->getViewSize (), CRect (10, 20, 210, 120));
    EXPECT_EQ (view->getMouseableArea (), CRect (10, 20, 210, 120));
}

} // namespace

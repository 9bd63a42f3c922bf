// EQCurveView's data: defaults, band and level intake, spectrum smoothing, colours, copies.

#include "bandvalues.h"
#include "views/eqcurveview.h"

#include "vstgui/lib/cframe.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include <vector>

using namespace VSTGUI;
using viewtest::bandValues;

namespace {

// Each test gets its own 600 by 300 view with null listener and background.
struct CurveViewFixture : ::testing::Test
{
    SharedPointer<EQCurveView> view = makeOwned<EQCurveView> (CRect (0, 0, 600, 300), nullptr, -1, nullptr);

    // Compares exactly, so a value that is merely close fails. values must hold kNumBins entries.
    static bool allAt (const float* values, float expected)
    {
        for (int i = 0; i < EQCurveView::kNumBins; ++i)
            if (values[i] != expected)
                return false;
        return true;
    }
};

// A fresh view has unit gain in every band, no spectrum, a white background and black everything
// else, and asks for idle calls at 60 per second.
TEST_F (CurveViewFixture, NewViewIsFlatAndEmpty)
{
    EXPECT_FALSE (view->bypass);
    EXPECT_EQ (view->levelDb, 0.);
    EXPECT_TRUE (allAt (view->magnitudes, 0.f));
    EXPECT_TRUE (allAt (view->powers, 0.f));
    EXPECT_TRUE (allAt (view->frequencies, 0.f));
    EXPECT_EQ (view->backColor, CColor (255, 255, 255, 255));
    for (const CColor& c : {view->lineColor, view->borderColor, view->fftLineColor, view->fftFillColor})
        EXPECT_EQ (c, CColor (0, 0, 0, 255));
    EXPECT_TRUE (view->wantsIdle ());
    EXPECT_EQ (CView::idleRate, 60u);
    for (const auto& band : view->bandFilters)
        for (double f : {10., 100., 1000., 10000., 22000.})
            EXPECT_NEAR (band.magnitudeAt (f), 1., 1e-12) << f;
}

// Band numbers count from 1, so band 3 is bandFilters[2]; +12 dB gives a gain of 10^(12/20), about
// 3.98.
TEST_F (CurveViewFixture, SetBandDesignsOnlyThatBandAndStoresBypass)
{
    // Band 3: a +12 dB bell at 1 kHz, Q 1, designed at 96 kHz.
    view->setBand (bandValues (1000., 1., 12., tolvane::Bell), true, 3, 96000.);
    EXPECT_TRUE (view->bypass);
    EXPECT_NEAR (view->bandFilters[2].magnitudeAt (1000.), std::pow (10., 12. / 20.), 1e-6);
    for (int b : {0, 1, 3, 4})
        EXPECT_NEAR (view->bandFilters[b].magnitudeAt (1000.), 1., 1e-12) << b;

    // Band numbers outside 1..5 only carry the bypass flag.
    const auto cut = bandValues (1000., 1., -12., tolvane::Bell);
    // Bypass is set for 0 and -1 and cleared for 6, so the flag is seen to follow in both
    // directions while no filter moves.
    for (int outside : {0, 6, -1})
    {
        view->setBand (cut, outside != 6, outside, 96000.);
        EXPECT_EQ (view->bypass, outside != 6);
        EXPECT_NEAR (view->bandFilters[2].magnitudeAt (1000.), std::pow (10., 12. / 20.), 1e-6);
        for (int b : {0, 1, 3, 4})
            EXPECT_NEAR (view->bandFilters[b].magnitudeAt (1000.), 1., 1e-12);
    }
}

// The level is 24 dB times the normalized value minus 12: 0.75 gives 18 - 12 = 6 dB.
TEST_F (CurveViewFixture, LevelMapsToPlusMinusTwelveDb)
{
    const struct
    {
        double normalized, db;
    } cases[] = {{0.5, 0.}, {0., -12.}, {1., 12.}, {0.75, 6.}};
    for (const auto& c : cases)
    {
        view->setLevel (c.normalized);
        EXPECT_DOUBLE_EQ (view->levelDb, c.db) << c.normalized;
    }
}

TEST_F (CurveViewFixture, SpectrumSmoothsPowerGeometrically)
{
    const std::vector<float> ones (EQCurveView::kNumBins, 1.f);
    // From zero power, the first block lands at 1 - a with a = exp(-10000 / 48000), about 0.8119:
    // 0.18806. Each magnitude is the square root of its power, 0.43366.
    view->setSpectrum (ones.data (), 48000.);
    EXPECT_NEAR (view->powers[0], 0.18806365f, 1e-7f);
    EXPECT_NEAR (view->powers[2048], 0.18806365f, 1e-7f);
    EXPECT_NEAR (view->magnitudes[1000], 0.43366307f, 1e-7f);

    // Each further step closes the gap to 1 by the factor exp(-10000 / 48000).
    const double a = std::exp (-10000. / 48000.);
    double gap = 1. - view->powers[7];
    for (int step = 0; step < 5; ++step)
    {
        view->setSpectrum (ones.data (), 48000.);
        EXPECT_NEAR (1. - view->powers[7], gap * a, 1e-6);
        EXPECT_FLOAT_EQ (view->magnitudes[7], std::sqrt (view->powers[7]));
        gap = 1. - view->powers[7];
    }

    // Silence decays the same way: the power falls by a per block.
    const std::vector<float> silence (EQCurveView::kNumBins, 0.f);
    const float before = view->powers[7];
    view->setSpectrum (silence.data (), 48000.);
    EXPECT_NEAR (view->powers[7], before * a, 1e-6);
}

// A bin that is NaN, infinite or too large for the float smoothing (its power above FLT_MAX)
// stays out of it: during its block that bin keeps the value it had, and afterwards it smooths
// as if the bad block had not carried it; every other bin of the block counts as ever.
TEST_F (CurveViewFixture, ABadBinDoesNotOutliveItsBlock)
{
    // The last three stay finite as floats, but their squares overflow: 1.9e19 squared is about
    // 3.6e38, above FLT_MAX.
    const float bads[] = {std::nanf (""), HUGE_VALF, -HUGE_VALF, std::numeric_limits<float>::max (), 1.9e19f,
                          -1e30f};
    // The first bin, a middle one and bin 2048 are spoilt together in one block.
    const int badBins[] = {0, 1000, 2048};
    // Each block is uniform, so before every bin holds the same power, and bin 1000's value stands
    // for all three bad bins.
    const std::vector<float> first (EQCurveView::kNumBins, 0.5f), second (EQCurveView::kNumBins, 0.25f),
        third (EQCurveView::kNumBins, 0.125f);
    for (float bad : bads)
    {
        SCOPED_TRACE (bad);
        std::vector<float> spoilt = second;
        for (int bin : badBins)
            spoilt[size_t (bin)] = bad;
        auto hit = makeOwned<EQCurveView> (CRect (0, 0, 600, 300), nullptr, -1, nullptr);
        auto clean = makeOwned<EQCurveView> (CRect (0, 0, 600, 300), nullptr, -1, nullptr);
        // skipped never sees the second block. The bad bins must end where a view that missed that
        // block ends, while the others follow clean.
        auto skipped = makeOwned<EQCurveView> (CRect (0, 0, 600, 300), nullptr, -1, nullptr);
        hit->setSpectrum (first.data (), 48000.);
        clean->setSpectrum (first.data (), 48000.);
        skipped->setSpectrum (first.data (), 48000.);
        const float before = hit->powers[1000];

        hit->setSpectrum (spoilt.data (), 48000.);
        clean->setSpectrum (second.data (), 48000.);
        for (int bin : badBins)
        {
            EXPECT_EQ (hit->powers[bin], before) << "bin " << bin;
            EXPECT_EQ (hit->magnitudes[bin], std::sqrt (before)) << "bin " << bin;
        }
        // A good bin in the spoilt block is smoothed exactly as in the clean view.
        EXPECT_EQ (hit->powers[1], clean->powers[1]);

        hit->setSpectrum (third.data (), 48000.);
        clean->setSpectrum (third.data (), 48000.);
        skipped->setSpectrum (third.data (), 48000.);
        for (int i = 0; i < EQCurveView::kNumBins; ++i)
        {
            const bool wasBad = i == 0 || i == 1000 || i == 2048;
            const EQCurveView& expected = wasBad ? *skipped : *clean;
            ASSERT_EQ (hit->powers[i], expected.powers[i]) << "bin " << i;
            ASSERT_EQ (hit->magnitudes[i], expected.magnitudes[i]) << "bin " << i;
        }
    }
}

// Bin i sits at (i + 0.5) times rate / 4096. At 48 kHz bin 0 is 0.5 * 11.71875 = 5.859375 Hz and
// bin 2048 is 2048.5 * 11.71875 = 24005.859375 Hz.
TEST_F (CurveViewFixture, BinFrequenciesSitHalfABinUp)
{
    const std::vector<float> x (EQCurveView::kNumBins, 0.5f);
    const struct
    {
        double rate, first, last;
    } cases[] = {{44100., 5.38330078125, 22055.38330078125}, {48000., 5.859375, 24005.859375}};
    for (const auto& c : cases)
    {
        view->setSpectrum (x.data (), c.rate);
        // Both values are exact in float, so equality is tested, not nearness.
        EXPECT_EQ (view->frequencies[0], static_cast<float> (c.first)) << c.rate;
        EXPECT_EQ (view->frequencies[2048], static_cast<float> (c.last)) << c.rate;
    }
}

// Each colour setter compares all four channels. Setting the held colour leaves the view clean,
// and a change of alpha alone marks it dirty.
TEST_F (CurveViewFixture, ColourSettersMarkDirtyOnlyOnChange)
{
    using Setter = void (EQCurveView::*) (const CColor&);
    const struct
    {
        Setter set;
        CColor EQCurveView::*member;
    } colours[] = {
        {&EQCurveView::setBackColor, &EQCurveView::backColor},
        {&EQCurveView::setBorderColor, &EQCurveView::borderColor},
        {&EQCurveView::setLineColor, &EQCurveView::lineColor},
        {&EQCurveView::setFFTLineColor, &EQCurveView::fftLineColor},
        {&EQCurveView::setFFTFillColor, &EQCurveView::fftFillColor},
    };
    for (const auto& c : colours)
    {
        EQCurveView& v = *view;
        CColor same = v.*c.member;
        v.setOldValue (v.getValue ()); // the control value counts as drawn
        // Each colour starts from a clean view, so dirtiness left by the previous colour cannot
        // satisfy the checks.
        v.setDirty (false);
        ASSERT_FALSE (v.isDirty ());
        (v.*c.set) (same);
        EXPECT_FALSE (v.isDirty ());

        CColor alphaOnly = same;
        alphaOnly.alpha = 17;
        (v.*c.set) (alphaOnly);
        EXPECT_TRUE (v.isDirty ());
        EXPECT_EQ (v.*c.member, alphaOnly);
    }
}

// A copy takes the colours, the bypass flag, the level and the size. It starts with no spectrum,
// and its band filters are at unit gain.
TEST_F (CurveViewFixture, CopyCarriesLooksButNoData)
{
    view->setLineColor (CColor (10, 20, 30, 40));
    view->setBackColor (CColor (1, 2, 3, 4));
    view->setFFTFillColor (CColor (5, 6, 7, 8));
    view->setLevel (1.);
    view->setBand (bandValues (200., 2., 9., tolvane::Bell), true, 1, 48000.);
    const std::vector<float> ones (EQCurveView::kNumBins, 1.f);
    view->setSpectrum (ones.data (), 48000.);

    auto copy = owned (static_cast<EQCurveView*> (view->newCopy ()));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->lineColor, CColor (10, 20, 30, 40));
    EXPECT_EQ (copy->backColor, CColor (1, 2, 3, 4));
    EXPECT_EQ (copy->fftFillColor, CColor (5, 6, 7, 8));
    EXPECT_TRUE (copy->bypass);
    EXPECT_EQ (copy->levelDb, 12.);
    EXPECT_TRUE (copy->wantsIdle ());
    EXPECT_TRUE (allAt (copy->powers, 0.f));
    EXPECT_TRUE (allAt (copy->magnitudes, 0.f));
    EXPECT_TRUE (allAt (copy->frequencies, 0.f));
    // Band 1 was set to a +9 dB bell at 200 Hz, so unit gain there shows the filter was not
    // carried over.
    EXPECT_NEAR (copy->bandFilters[0].magnitudeAt (200.), 1., 1e-12);
    EXPECT_EQ (copy->getViewSize (), view->getViewSize ());
}

TEST (CurveViewIdle, EveryIdleCallRepaintsTheWholeView)
{
    auto frame = owned (new CFrame (CRect (0, 0, 700, 400), nullptr));
    auto* view = new EQCurveView (CRect (20, 30, 620, 330), nullptr, -1, nullptr);
    ASSERT_TRUE (frame->addView (view));
    // Clears the rectangles left by adding the view, so only what onIdle marks is counted below.
    frame->takeDirtyRects ();
    view->onIdle ();
    const auto dirty = frame->takeDirtyRects ();
    ASSERT_EQ (dirty.size (), 1u);
    // The view's rectangle in frame coordinates, not just the part that changed.
    EXPECT_EQ (dirty[0], CRect (20, 30, 620, 330));
    frame->close ();
}

} // namespace

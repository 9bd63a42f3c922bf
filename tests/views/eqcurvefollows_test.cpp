// The curve keeps its points from one redraw to the next while nothing it is computed from
// changes; every change after a redraw shows at the next one exactly as in a view drawn afresh.

#include "bandvalues.h"
#include "recordingcontext.h"
#include "views/eqcurveview.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace VSTGUI;
using viewtest::bandValues;
using viewtest::RecordingContext;

namespace {

// The view's rectangle in its parent. Only the last case changes it, to 500 by 200 at the same
// origin.
const CRect kSize (20., 10., 620., 310.);

/// The curve's points as one redraw of view records them (the third path: after the spectrum's two).
std::vector<CPoint> curveOf (EQCurveView& view)
{
    // The 700 by 400 area covers the whole view, whose far corner is at 620, 310. at() throws if a
    // redraw records fewer than three paths.
    RecordingContext context {CRect (0, 0, 700, 400)};
    view.draw (&context);
    return context.paths.at (2).points;
}

// Band 1 is a +6 dB bell at 120 Hz and band 4 a -4 dB high shelf at 3 kHz, both designed at 96
// kHz, with level 0.6. Each change below alters one of these.
void setUp (EQCurveView& view)
{
    view.setBand (bandValues (120., 0.7, 6., tolvane::BandType::Bell), false, 1, 96000.);
    view.setBand (bandValues (3000., 2., -4., tolvane::BandType::HighShelf12), false, 4, 96000.);
    view.setLevel (0.6);
}

struct Change
{
    const char* what;
    std::function<void (EQCurveView&)> apply;
};

class CurveFollows : public ::testing::TestWithParam<Change>
{
};

TEST_P (CurveFollows, TheNextRedrawShowsTheChangeAsAFreshViewDoes)
{
    const Change& c = GetParam ();
    auto drawn = makeOwned<EQCurveView> (kSize, nullptr, -1, nullptr);
    setUp (*drawn);
    const auto before = curveOf (*drawn);
    EXPECT_EQ (curveOf (*drawn), before) << "an unchanged view redraws the same curve";
    c.apply (*drawn);
    const auto after = curveOf (*drawn);

    // The reference is a second view given the same set-up and change with no redraw in between.
    auto fresh = makeOwned<EQCurveView> (kSize, nullptr, -1, nullptr);
    setUp (*fresh);
    c.apply (*fresh);
    EXPECT_EQ (after, curveOf (*fresh)) << c.what;
    // Without this, a curve that ignored the change in both views would pass the comparison above.
    EXPECT_NE (after, before) << c.what;
}

// Names use the index because the descriptions hold spaces and apostrophes; the description shows
// in failure messages instead.
INSTANTIATE_TEST_SUITE_P (
    Changes, CurveFollows,
    ::testing::Values (
        Change {"a band's gain",
                [] (EQCurveView& v) {
                    v.setBand (bandValues (120., 0.7, -3., tolvane::BandType::Bell), false, 1, 96000.);
                }},
        Change {"a band's type and slope",
                [] (EQCurveView& v) {
                    v.setBand (bandValues (120., 0.7, 6., tolvane::BandType::HighPass, 3), false, 1, 96000.);
                }},
        Change {"a band switched off",
                [] (EQCurveView& v) {
                    v.setBand (bandValues (3000., 2., -4., tolvane::BandType::HighShelf12, 0, false), false, 4,
                               96000.);
                }},
        Change {"the design rate",
                [] (EQCurveView& v) {
                    // Only band 4's design rate moves, from 96 kHz to 44.1 kHz.
                    v.setBand (bandValues (3000., 2., -4., tolvane::BandType::HighShelf12), false, 4, 44100.);
                }},
        Change {"the level", [] (EQCurveView& v) { v.setLevel (0.3); }},
        Change {"bypass",
                [] (EQCurveView& v) {
                    // Band 1's set-up values with only the bypass flag raised.
                    v.setBand (bandValues (120., 0.7, 6., tolvane::BandType::Bell), true, 1, 96000.);
                }},
        Change {"the view's size", [] (EQCurveView& v) { v.setViewSize (CRect (20., 10., 520., 210.)); }}),
    [] (const ::testing::TestParamInfo<Change>& info) { return "case" + std::to_string (info.index); });

} // namespace

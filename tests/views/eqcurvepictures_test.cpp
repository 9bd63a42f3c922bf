// EQCurveView painted off-screen by the cairo backend: pixels where the drawing fixes them (the
// curve at a band's centre, grid lines, the fill below the spectrum), and the whole picture
// against a reference that was looked at and approved.
//
// Every run writes its pictures to VMEQ_VIEWS_PICTURE_OUT; an approved picture is copied from
// there into tests/views/pictures/.

#include "bandvalues.h"
#include "views/eqcurveview.h"

#include "vstgui/lib/platform/cairo/offscreen.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VSTGUI;
using viewtest::bandValues;

namespace {

constexpr int kWidth = 600, kHeight = 300;

// The editor's dark look.
const CColor kBack (24, 28, 33, 255);
const CColor kBorder (120, 130, 140, 255);
const CColor kLine (255, 176, 0, 255);
const CColor kFftLine (90, 190, 240, 255);
const CColor kFftFill (30, 110, 160, 255);

CColor over (const CColor& top, double alpha, const CColor& below)
{
    auto mix = [&] (uint8_t a, uint8_t b) {
        return static_cast<uint8_t> (std::lround (alpha * a + (1. - alpha) * b));
    };
    return CColor (mix (top.red, below.red), mix (top.green, below.green), mix (top.blue, below.blue), 255);
}
const CColor kGrid = over (kBorder, 128. / 255., kBack);
const CColor kFillOverBack = over (kFftFill, 204. / 255., kBack);

int channelDistance (const CColor& a, const CColor& b)
{
    return std::max ({std::abs (a.red - b.red), std::abs (a.green - b.green), std::abs (a.blue - b.blue),
                      std::abs (a.alpha - b.alpha)});
}

int axisX (double hz) { return static_cast<int> (kWidth * std::log (hz / 10.) / std::log (2200.)); }

void darkLook (EQCurveView& v)
{
    v.setBackColor (kBack);
    v.setBorderColor (kBorder);
    v.setLineColor (kLine);
    v.setFFTLineColor (kFftLine);
    v.setFFTFillColor (kFftFill);
}

// Magnitudes of a pink-ish programme: -3 dB per octave above 100 Hz from -18 dB, a roll-off
// below, and a slow ripple over log frequency so the outline has some life.
std::vector<float> programmeSpectrum (double rate)
{
    std::vector<float> x (EQCurveView::kNumBins);
    for (int i = 0; i < EQCurveView::kNumBins; ++i)
    {
        const double hz = std::max (1., (i + 0.5) * rate / 4096.);
        double db = -18. - 3. * std::log2 (std::max (hz, 100.) / 100.);
        if (hz < 100.)
            db -= 12. * std::log2 (100. / hz);
        db += 2.5 * std::sin (std::log2 (hz) * 4.1) + 1.5 * std::sin (std::log2 (hz) * 9.7 + 1.);
        x[i] = static_cast<float> (std::pow (10., db / 20.));
    }
    return x;
}

std::vector<float> flatSpectrum (double db)
{
    return std::vector<float> (EQCurveView::kNumBins, static_cast<float> (std::pow (10., db / 20.)));
}

void settle (EQCurveView& v, const std::vector<float>& x, double rate)
{
    for (int i = 0; i < 300; ++i)
        v.setSpectrum (x.data (), rate);
}

struct PixelCheck
{
    const char* what;
    std::vector<std::pair<int, int>> candidates; ///< (x, y); one of them must match
    CColor expected;
    int tolerance;
};

struct PictureCase
{
    const char* name;
    std::function<void (EQCurveView&)> setup;
    std::vector<PixelCheck> checks;
};

const PictureCase kCases[] = {
    {"single_bell",
     [] (EQCurveView& v) {
         darkLook (v);
         // +12 dB at 1 kHz, every other band off, a flat -24 dB spectrum.
         v.setBand (bandValues (1000., 1.5, 12., tolvane::Bell), false, 3, 96000.);
         settle (v, flatSpectrum (-24.), 48000.);
     },
     {
         // +12 dB lies at 0.1 of the height: y 30.
         // An anti-aliased 1.5-unit line covers each of its two rows by at least three quarters.
         {"curve at the bell's centre", {{axisX (1000.), 29}, {axisX (1000.), 30}}, kLine, 64},
         {"no curve below the peak", {{axisX (1000.), 40}}, kGrid, 4},
         // The 1 kHz grid line above the spectrum, off every horizontal line.
         {"1 kHz grid line", {{358, 75}, {359, 75}}, kGrid, 4},
         {"+10 dB grid line", {{200, 49}, {200, 50}}, kGrid, 4},
         {"background above the spectrum", {{100, 75}}, kBack, 3},
         // -24 dB is at a third of the height below the top: y 100. Fill below it.
         {"fill below the spectrum", {{100, 220}}, kFillOverBack, 3},
         {"fill near the bottom", {{500, 290}}, kFillOverBack, 3},
     }},
    {"five_bands_programme",
     [] (EQCurveView& v) {
         darkLook (v);
         v.setBand (bandValues (40., 0.7, 0., tolvane::HighPass, tolvane::Slope12), false, 1, 96000.);
         v.setBand (bandValues (150., 1., 5., tolvane::Bell), false, 2, 96000.);
         v.setBand (bandValues (500., 2.5, -6., tolvane::Bell), false, 3, 96000.);
         v.setBand (bandValues (3000., 1.2, 4., tolvane::Bell), false, 4, 96000.);
         v.setBand (bandValues (9000., 0.7, -5., tolvane::HighShelf12), false, 5, 96000.);
         settle (v, programmeSpectrum (48000.), 48000.);
     },
     {
         {"background high above the spectrum", {{400, 75}}, kBack, 3},
     }},
    {"bypass_with_level",
     [] (EQCurveView& v) {
         darkLook (v);
         v.setLevel (1.);
         v.setBand (bandValues (1000., 1., 12., tolvane::Bell), true, 3, 96000.);
         settle (v, programmeSpectrum (44100.), 44100.);
     },
     {
         {"flat curve at the middle", {{axisX (1000.) + 3, 149}, {axisX (1000.) + 3, 150}}, kLine, 64},
         {"no peak when bypassed", {{axisX (1000.) + 3, 30}}, kBack, 3},
     }},
    {"new_view_defaults",
     [] (EQCurveView&) {},
     {
         {"black curve along the middle", {{300, 149}, {300, 150}}, CColor (0, 0, 0, 255), 64},
         {"white background", {{150, 75}}, CColor (255, 255, 255, 255), 2},
         {"no spectrum at the bottom", {{300, 290}}, CColor (255, 255, 255, 255), 2},
     }},
};

std::string outputPath (const char* name) { return std::string (VMEQ_VIEWS_PICTURE_OUT) + "/" + name + ".png"; }
std::string referencePath (const char* name)
{
    return std::string (VMEQ_VIEWS_REFERENCE_DIR) + "/" + name + ".png";
}

class CurvePictures : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P (CurvePictures, PixelsWhereTheDrawingFixesThem)
{
    const auto& c = GetParam ();
    auto view = makeOwned<EQCurveView> (CRect (0, 0, kWidth, kHeight), nullptr, -1, nullptr);
    c.setup (*view);
    const RenderedImage image = renderViewToImage (view, 1.);
    ASSERT_EQ (image.width, kWidth);
    ASSERT_EQ (image.height, kHeight);
    EXPECT_TRUE (writeImageToPNG (image, outputPath (c.name).c_str ()));

    for (const auto& check : c.checks)
    {
        int best = 256;
        CColor seen;
        for (const auto& [x, y] : check.candidates)
        {
            const CColor p = image.getPixel (x, y);
            if (channelDistance (p, check.expected) < best)
            {
                best = channelDistance (p, check.expected);
                seen = p;
            }
        }
        EXPECT_LE (best, check.tolerance)
            << c.name << ": " << check.what << " saw " << int (seen.red) << "," << int (seen.green) << ","
            << int (seen.blue) << "," << int (seen.alpha);
    }
}

TEST_P (CurvePictures, MatchesTheApprovedPicture)
{
    const auto& c = GetParam ();
    auto view = makeOwned<EQCurveView> (CRect (0, 0, kWidth, kHeight), nullptr, -1, nullptr);
    c.setup (*view);
    const RenderedImage image = renderViewToImage (view, 1.);
    RenderedImage reference;
    ASSERT_TRUE (readImageFromPNG (referencePath (c.name).c_str (), reference))
        << "no approved picture; look at " << outputPath (c.name);
    ASSERT_EQ (reference.width, image.width);
    ASSERT_EQ (reference.height, image.height);

    // Anti-aliasing may differ by a few levels between cairo builds; a changed drawing moves
    // whole lines and areas.
    size_t differing = 0;
    for (size_t i = 0; i < image.pixels.size (); ++i)
        if (channelDistance (image.pixels[i], reference.pixels[i]) > 24)
            ++differing;
    EXPECT_LE (differing, image.pixels.size () / 500) << c.name << ": " << differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P (Cases, CurvePictures, ::testing::ValuesIn (kCases),
                          [] (const ::testing::TestParamInfo<PictureCase>& info) {
                              return std::string (info.param.name);
                          });

} // namespace

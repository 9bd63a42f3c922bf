// The curve view as the editor shows it (its size and colours) painted by the cairo backend with
// its own exact rasterisers and, as the reference, by cairo's: the spectrum's region filled by
// its exact area, the spectrum's outline and the EQ curve stroked with the coverage computed per
// sub-column. A dense, noisy spectrum (many bins crowd each pixel column of the upper octaves)
// and a sparse one (a few sharp tones over silence), at 100 % and 150 %. The two may differ only
// by the anti-aliasing of the edges. Cairo samples them in 15 rows per pixel, which leaves a
// shallow edge up to 8 levels of 255 off (the fill's edges are steep: no channel off by more than
// 4); the strokes' sub-columns leave a steep edge up to 8 off the other way: no channel by more
// than 16. The mean over the whole view stays under 0.01 (strokes: 0.03).

#include "bandvalues.h"
#include "views/eqcurveview.h"

#include "vstgui/lib/platform/cairo/cairodrawcontext.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace VSTGUI;

namespace {

constexpr double kWidth = 880., kHeight = 300.; // the editor's curve view
constexpr double kRate = 48000.;

SharedPointer<EQCurveView> editorCurveView ()
{
    auto v = makeOwned<EQCurveView> (CRect (0., 0., kWidth, kHeight), nullptr, -1, nullptr);
    v->setBackColor (CColor (0x0e, 0x11, 0x14, 0xff));
    v->setBorderColor (CColor (0x35, 0x3d, 0x47, 0xff));
    v->setLineColor (CColor (0xf0, 0xb4, 0x4c, 0xff));
    v->setFFTLineColor (CColor (0x5c, 0xb8, 0xe0, 0xff));
    v->setFFTFillColor (CColor (0x2f, 0x78, 0xa0, 0x66));
    v->setBand (viewtest::bandValues (80., 0.7, 0., tolvane::HighPass, tolvane::Slope12), false, 1, 96000.);
    v->setBand (viewtest::bandValues (2500., 1.4, 6., tolvane::Bell), false, 3, 96000.);
    return v;
}

/// Noise over a pink slope, a fresh draw per block, smoothed as a live signal would be.
void feedNoisySpectrum (EQCurveView& v)
{
    uint32_t seed = 12345;
    std::vector<float> x (EQCurveView::kNumBins);
    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < EQCurveView::kNumBins; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const double u = ((seed >> 8) + 1.) / 16777217.; // (0, 1)
            const double hz = std::max (20., (i + 0.5) * kRate / 4096.);
            const double level = std::pow (10., (-20. - 3. * std::log2 (hz / 100.)) / 20.);
            x[i] = static_cast<float> (level * std::sqrt (-std::log (u))); // Rayleigh
        }
        v.setSpectrum (x.data (), kRate);
    }
}

/// Three tones over silence: the region is the bottom edge with three narrow peaks.
void feedSparseSpectrum (EQCurveView& v)
{
    std::vector<float> x (EQCurveView::kNumBins, 0.f);
    for (int bin : {9, 171, 1280})
        x[bin] = 0.5f;
    for (int block = 0; block < 40; ++block)
        v.setSpectrum (x.data (), kRate);
}

struct Pixels
{
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

struct Rasterisers
{
    bool exactFills, exactStrokes;
};

Pixels paint (EQCurveView& v, double scale, Rasterisers use)
{
    Pixels p;
    p.width = static_cast<int> (kWidth * scale);
    p.height = static_cast<int> (kHeight * scale);
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, p.width, p.height);
    cairo_t* cr = cairo_create (surface);
    {
        auto context = makeOwned<CairoDrawContext> (cr, CRect (0., 0., p.width, p.height));
        context->setExactFills (use.exactFills);
        context->setExactStrokes (use.exactStrokes);
        context->setClipRect (CRect (0., 0., p.width, p.height));
        CGraphicsTransform t;
        t.scale (scale, scale);
        CDrawContext::Transform zoom (*context, t);
        v.draw (context);
    }
    cairo_destroy (cr);
    cairo_surface_flush (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    const unsigned char* data = cairo_image_surface_get_data (surface);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.rgb.push_back (reinterpret_cast<const uint32_t*> (data + static_cast<size_t> (y) * stride)[x]);
    cairo_surface_destroy (surface);
    return p;
}

struct RasterCase
{
    const char* what;
    void (*feed) (EQCurveView&);
    double scale;
    bool strokes; ///< the strokes compared (the fills exact in both), else the fills
};

class ExactRaster : public ::testing::TestWithParam<RasterCase>
{
};

TEST_P (ExactRaster, PaintsWhatCairoPaints)
{
    const RasterCase& c = GetParam ();
    auto view = editorCurveView ();
    c.feed (*view);
    const Pixels exact = paint (*view, c.scale, {true, true});
    const Pixels reference = paint (*view, c.scale, c.strokes ? Rasterisers {true, false} : Rasterisers {false, true});
    ASSERT_EQ (exact.rgb.size (), reference.rgb.size ());
    int worst = 0;
    double sum = 0.;
    for (size_t i = 0; i < exact.rgb.size (); ++i)
        for (int shift : {0, 8, 16})
        {
            const int d = std::abs (static_cast<int> ((exact.rgb[i] >> shift) & 0xff) -
                                    static_cast<int> ((reference.rgb[i] >> shift) & 0xff));
            worst = std::max (worst, d);
            sum += d;
        }
    const double mean = sum / (3. * static_cast<double> (exact.rgb.size ()));
    EXPECT_LE (worst, c.strokes ? 16 : 4) << c.what;
    EXPECT_LT (mean, c.strokes ? 0.03 : 0.01) << c.what;
    std::printf ("%s %s at %.0f %%: worst channel %d, mean %.4f levels of 255\n", c.what,
                 c.strokes ? "strokes" : "fill", c.scale * 100., worst, mean);
}

INSTANTIATE_TEST_SUITE_P (Spectra, ExactRaster,
                          ::testing::Values (RasterCase {"noisy", feedNoisySpectrum, 1., false},
                                             RasterCase {"noisy", feedNoisySpectrum, 1.5, false},
                                             RasterCase {"sparse", feedSparseSpectrum, 1., false},
                                             RasterCase {"sparse", feedSparseSpectrum, 1.5, false},
                                             RasterCase {"noisy", feedNoisySpectrum, 1., true},
                                             RasterCase {"noisy", feedNoisySpectrum, 1.5, true},
                                             RasterCase {"sparse", feedSparseSpectrum, 1., true},
                                             RasterCase {"sparse", feedSparseSpectrum, 1.5, true}),
                          [] (const ::testing::TestParamInfo<RasterCase>& info) {
                              return std::string (info.param.what) + (info.param.strokes ? "_strokes_" : "_fill_") +
                                     std::to_string (static_cast<int> (info.param.scale * 100.));
                          });

} // namespace

// One draw of the editor's curve view by the cairo backend, as the X11 frame paints it: the view's
// area in a back buffer of device pixels at 100 % and 150 %, with a live spectrum (the editor
// tool's test signal through the processor's analyser, four seconds of it). Prints the time per
// draw (background, grid, the spectrum's region and outline, the curve, the frame).

#include "musicsignal.h"

#include "dsp/spectrumanalyzer.h"
#include "processor/magnitudes.h"
#include "views/eqcurveview.h"
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <vector>

using namespace VSTGUI;

namespace {

constexpr double kRate = 48000.;
constexpr double kWidth = 880., kHeight = 300.; // the editor's curve view at 100 %

/// A view as the editor shows it, its spectrum smoothed over some seconds of the test signal.
SharedPointer<EQCurveView> liveView (int blocks)
{
    auto view = makeOwned<EQCurveView> (CRect (0., 0., kWidth, kHeight), nullptr, -1, nullptr);
    view->setBackColor (CColor (0x0e, 0x11, 0x14, 255));
    view->setBorderColor (CColor (0x35, 0x3d, 0x47, 255));
    view->setLineColor (CColor (0xf0, 0xb4, 0x4c, 255));
    view->setFFTLineColor (CColor (0x5c, 0xb8, 0xe0, 255));
    view->setFFTFillColor (CColor (0x2f, 0x78, 0xa0, 0x66));
    tolvane::SpectrumAnalyzer analyzer;
    vmeqeditor::MusicSignal signal (kRate);
    std::vector<float> block (tolvane::SpectrumAnalyzer::kHopSize);
    std::vector<float> magnitudes (tolvane::kNumSpectrumBins);
    for (int b = 0; b < blocks; ++b)
    {
        for (auto& s : block)
            s = signal.next ();
        analyzer.pushBlock (block.data (), static_cast<int32_t> (block.size ()));
        tolvane::spectrumMagnitudes (analyzer.frame, magnitudes.data ());
        view->setSpectrum (magnitudes.data (), kRate);
    }
    return view;
}

void drawCurveView (benchmark::State& state)
{
    const double scale = state.range (0) / 100.;
    auto view = liveView (200);
    const int w = static_cast<int> (kWidth * scale), h = static_cast<int> (kHeight * scale);
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create (surface);
    for (auto _ : state)
    {
        auto context = makeOwned<CairoDrawContext> (cr, CRect (0., 0., w, h));
        context->setClipRect (CRect (0., 0., w, h));
        CGraphicsTransform t;
        t.scale (scale, scale);
        CDrawContext::Transform transform (*context, t);
        view->draw (context);
        cairo_surface_flush (surface);
    }
    cairo_destroy (cr);
    cairo_surface_destroy (surface);
}

} // namespace

BENCHMARK (drawCurveView)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);

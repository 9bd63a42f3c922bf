#pragma once
// The editor's picture of the equaliser: the summed curve of the five bands over the smoothed
// live spectrum, on a logarithmic frequency grid. It takes no input from the user; the display
// receiver feeds it and VSTGUI's idle timer repaints it.

#include "dsp/bandfilter.h"
#include "dsp/bandparams.h"
#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cvstguitimer.h" // ccontrol.h holds a SharedPointer<CVSTGUITimer>
#include "vstgui/lib/controls/ccontrol.h"

#include <vector>

namespace VSTGUI {

class EQCurveView : public CControl
{
public:
    /// Spectrum bins 0 (DC) .. 2048 (Nyquist) of the processor's 4096-point transform.
    static constexpr int kNumBins = tolvane::kNumSpectrumBins;

    /// [UI thread] Wants idle calls from construction; sets the global view idle rate to 60 Hz.
    EQCurveView (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);
    /// [UI thread] Copies the colours, bypass and level offset only: default bands, empty spectrum.
    EQCurveView (const EQCurveView& other);
    ~EQCurveView () noexcept override = default;

    CView* newCopy () const override { return new EQCurveView (*this); }
    /// [UI thread] Background, grid, spectrum, curve and frame; clears the dirty mark.
    void draw (CDrawContext* context) override;
    /// [UI thread] CView's dirty marking only.
    void setDirty (bool state = true) override;
    void setViewSize (const CRect& rect, bool invalid = true) override;
    /// [UI thread] Takes the size of the background bitmap; false without one.
    bool sizeToFit () override;
    /// [UI thread] Invalidates the whole view, so it repaints at every idle call.
    void onIdle () override;

    /// [UI thread] Each stores a colour that differs in any channel and marks the view dirty.
    virtual void setBackColor (const CColor& color);
    virtual void setBorderColor (const CColor& color);
    virtual void setLineColor (const CColor& color);
    virtual void setFFTLineColor (const CColor& color);
    virtual void setFFTFillColor (const CColor& color);

    /// [UI thread] Designs band bandNumber (1..5) at designRate Hz from its six normalized values,
    /// then stores the bypass flag (also for a band number outside 1..5).
    void setBand (const tolvane::BandParams& band, bool bypassed, int32_t bandNumber, double designRate);
    /// [UI thread] normalizedLevel 0..1 -> -12..+12 dB, added to the curve only.
    void setLevel (double normalizedLevel);
    /// [UI thread] One smoothing step over the kNumBins linear magnitudes of a signal at
    /// sampleRate Hz (the caller supplies exactly kNumBins values).
    void setSpectrum (const float* newMagnitudes, double sampleRate);

    // Read directly by the view creator to write them back into a description.
    CColor backColor {255, 255, 255, 255};
    CColor lineColor {0, 0, 0, 255};
    CColor borderColor {0, 0, 0, 255};
    CColor fftLineColor {0, 0, 0, 255};
    CColor fftFillColor {0, 0, 0, 255};

    tolvane::BandFilter bandFilters[tolvane::kNumBands];
    bool bypass {false};
    double levelDb {0.};              ///< Level offset, dB
    float magnitudes[kNumBins] {};    ///< smoothed linear magnitude per bin
    float powers[kNumBins] {};        ///< smoothed squared magnitude per bin
    float frequencies[kNumBins] {};   ///< bin frequency, Hz

private:
    void replaceColor (CColor& stored, const CColor& color);
    /// Evaluates the curve's offsets for a view of this size unless they were evaluated from the
    /// same bands, level offset and bypass flag already.
    const std::vector<double>& curveOffsets (double width, double height);

    /// The curve as the last draw evaluated it: the offset from the top (view units) of each of
    /// its points, 20 per unit of width, and everything the offsets were computed from. The curve
    /// is the costly part of a redraw (some 90,000 band magnitudes at 880 units) and changes only
    /// with the bands, while the spectrum under it moves at every block. Not copied.
    struct EvaluatedCurve
    {
        bool valid {false};
        tolvane::BandFilter bands[tolvane::kNumBands];
        double levelDb {0.};
        bool bypass {false};
        double width {0.};
        double height {0.};
        std::vector<double> offsets;
    };
    EvaluatedCurve evaluatedCurve;
};

} // namespace VSTGUI

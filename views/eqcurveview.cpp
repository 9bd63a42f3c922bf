#include "views/eqcurveview.h"
#include "views/sizetobackground.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cgraphicspath.h"
#include <cmath>
#include <limits>

namespace VSTGUI {

namespace {

constexpr double kLn2200 = 7.696212639346407; // ln (22000 / 10): the axis spans 10 Hz .. 22 kHz
constexpr double kLowestHz = 10.;
constexpr double kHighestHz = 22000.;
constexpr double kSpectrumRangeDb = 72.;      // top edge 0 dB, bottom edge -72 dB
constexpr double kCurveRangeDb = 30.;         // +15 dB at the top edge, -15 dB at the bottom
constexpr double kCurveStep = 0.05;           // curve points per unit of width: 20
constexpr uint8_t kGridAlpha = 128;
constexpr uint8_t kSpectrumFillAlpha = 204;

// ln (f / 10) × (1 / ln 2200) of the grid frequencies: 20..90 Hz, 100..900 Hz, 1..9 kHz, 10 and 20 kHz.
constexpr double kGridPositions[] = {
    0.09006341340106348, 0.14274713292763289, 0.18012682680212697, 0.20912076989738426,
    0.23281054632869636, 0.25283996690878435, 0.27019024020319043, 0.28549426585526577,
    0.2991841832984478, 0.3892475966995112, 0.4419313162260806, 0.4793110101005747,
    0.508304953195832, 0.5319947296271441, 0.5520241502072322, 0.5693744235016381,
    0.5846784491537135, 0.5983683665968956, 0.6884317799979589, 0.7411154995245284,
    0.7784951933990224, 0.8074891364942798, 0.8311789129255919, 0.8512083335056798,
    0.8685586068000859, 0.8838626324521612, 0.8975525498953433, 0.9876159632964068,
};

CColor withAlpha (CColor color, uint8_t alpha)
{
    color.alpha = alpha;
    return color;
}

// Spectrum level: 0 dB at the top edge, -72 dB or less at the bottom. The decibels are taken in
// single precision, as the magnitudes are.
double spectrumY (float magnitude, double bottom, double height)
{
    const float db = 20.f * std::log10 (magnitude);
    double t = db / kSpectrumRangeDb + 1.;
    if (!(t > 0.)) // also a magnitude of 0 (minus infinity dB) and NaN
        t = 0.;
    else if (t > 1.)
        t = 1.;
    return bottom - t * height;
}

/// The fields a section's magnitude response is computed from (a NaN never compares equal).
bool sameResponse (const tolvane::FilterSection& a, const tolvane::FilterSection& b)
{
    return a.enabled == b.enabled && a.type == b.type && a.order == b.order && a.fs == b.fs && a.g == b.g &&
           a.k == b.k && a.m0 == b.m0 && a.m1 == b.m1 && a.m2 == b.m2;
}

} // namespace

EQCurveView::EQCurveView (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CControl (size, listener, tag, background)
{
    CView::idleRate = 60;
    setWantsIdle (true);
}

EQCurveView::EQCurveView (const EQCurveView& other)
: CControl (other)
, backColor (other.backColor)
, lineColor (other.lineColor)
, borderColor (other.borderColor)
, fftLineColor (other.fftLineColor)
, fftFillColor (other.fftFillColor)
, bypass (other.bypass)
, levelDb (other.levelDb)
{
    setWantsIdle (true);
}

void EQCurveView::setDirty (bool state)
{
    CView::setDirty (state);
}

void EQCurveView::setViewSize (const CRect& rect, bool invalid)
{
    CView::setViewSize (rect, invalid);
}

bool EQCurveView::sizeToFit ()
{
    return sizeViewToBackground (*this);
}

void EQCurveView::onIdle ()
{
    invalid ();
}

void EQCurveView::replaceColor (CColor& stored, const CColor& color)
{
    if (stored == color)
        return;
    stored = color;
    setDirty (true);
}

void EQCurveView::setBackColor (const CColor& color) { replaceColor (backColor, color); }
void EQCurveView::setBorderColor (const CColor& color) { replaceColor (borderColor, color); }
void EQCurveView::setLineColor (const CColor& color) { replaceColor (lineColor, color); }
void EQCurveView::setFFTLineColor (const CColor& color) { replaceColor (fftLineColor, color); }
void EQCurveView::setFFTFillColor (const CColor& color) { replaceColor (fftFillColor, color); }

void EQCurveView::setBand (const tolvane::BandParams& band, bool bypassed, int32_t bandNumber, double designRate)
{
    if (bandNumber >= 1 && bandNumber <= tolvane::kNumBands)
        bandFilters[bandNumber - 1].setParams (band.in, band.hz, band.q, band.db, band.type, band.order,
                                               designRate);
    bypass = bypassed;
}

void EQCurveView::setLevel (double normalizedLevel)
{
    levelDb = normalizedLevel * 24. - 12.;
}

void EQCurveView::setSpectrum (const float* newMagnitudes, double sampleRate)
{
    // One-pole smoothing of the power per bin; the newest block weighs 1 - a whatever its length.
    // A bin that is NaN or infinite, or whose power does not fit a float (a magnitude above about
    // 1.8e19), stays out of the smoothing, which would otherwise hold NaN or Inf for good: that bin
    // keeps its smoothed value for this block and takes the next block's value as ever.
    constexpr double kLargestPower = std::numeric_limits<float>::max ();
    const double a = std::exp (-10000. / sampleRate);
    for (int i = 0; i < kNumBins; ++i)
    {
        const double m = newMagnitudes[i];
        const double m2 = m * m;
        const double smoothed = (powers[i] - m2) * a + m2;
        if (m2 <= kLargestPower && smoothed <= kLargestPower)
            powers[i] = static_cast<float> (smoothed);
        magnitudes[i] = std::sqrt (powers[i]);
        // Half a bin above i * fs / 4096.
        frequencies[i] = static_cast<float> ((i + 0.5) * sampleRate / tolvane::kFftSize);
    }
}

const std::vector<double>& EQCurveView::curveOffsets (double width, double height)
{
    EvaluatedCurve& curve = evaluatedCurve;
    bool same = curve.valid && curve.width == width && curve.height == height && curve.levelDb == levelDb &&
                curve.bypass == bypass;
    for (int b = 0; same && b < tolvane::kNumBands; ++b)
        same = sameResponse (curve.bands[b].section1, bandFilters[b].section1) &&
               sameResponse (curve.bands[b].section2, bandFilters[b].section2);
    if (same)
        return curve.offsets;
    curve.offsets.clear ();
    // The curve is evaluated at 20 points per unit of width, through the same band magnitudes as
    // the audio path's filters.
    for (double x = -1.; x <= width + 1.; x += kCurveStep)
    {
        double offset = height / 2.; // bypassed: flat, whatever the bands and Level
        if (!bypass)
        {
            double f = kLowestHz * std::exp (x * kLn2200 / width);
            if (!(f >= kLowestHz))
                f = kLowestHz;
            else if (f > kHighestHz)
                f = kHighestHz;
            double sumLog = 0.;
            for (const auto& band : bandFilters)
                sumLog += std::log10 (band.magnitudeAt (f));
            const double gainDb = 20. * sumLog;
            offset = height * ((-gainDb - levelDb) / kCurveRangeDb + 0.5);
        }
        curve.offsets.push_back (offset);
    }
    for (int b = 0; b < tolvane::kNumBands; ++b)
        curve.bands[b] = bandFilters[b];
    curve.levelDb = levelDb;
    curve.bypass = bypass;
    curve.width = width;
    curve.height = height;
    curve.valid = true;
    return curve.offsets;
}

void EQCurveView::draw (CDrawContext* context)
{
    const CRect& r = getViewSize ();
    const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    const double width = right - left;
    const double height = bottom - top;

    // Background and frame, then the grid in the border colour at half opacity.
    context->setLineWidth (1.);
    context->setFillColor (backColor);
    context->setFrameColor (borderColor);
    context->drawRect (r, kDrawFilledAndStroked);

    const CColor gridColor = withAlpha (borderColor, kGridAlpha);
    context->setFrameColor (gridColor);
    for (double c : kGridPositions)
    {
        const double x = left + width * c;
        context->drawLine (CPoint (x, bottom), CPoint (x, top));
    }
    // +15, +10, +5, 0, -5, -10 dB of the curve; 0, -12 .. -60 dB of the spectrum.
    context->setFrameColor (gridColor);
    context->drawLine (CPoint (left, top), CPoint (right, top));
    for (int k = 5; k >= 1; --k)
    {
        const double y = bottom - k * height / 6.;
        context->drawLine (CPoint (left, y), CPoint (right, y));
    }

    if (CGraphicsPath* path = context->createGraphicsPath ())
    {
        path->beginSubpath (CPoint (left - 1., spectrumY (magnitudes[0], bottom, height)));
        for (int i = 0; i < kNumBins; ++i)
        {
            double xi = std::log (frequencies[i] / kLowestHz) * width / kLn2200;
            if (!(xi > 0.)) // bins below 10 Hz, and frequency 0 before any spectrum arrived
                xi = 0.;
            else if (xi > width)
                xi = width;
            path->addLine (CPoint (left + xi, spectrumY (magnitudes[i], bottom, height)));
        }
        path->addLine (CPoint (right + 1., bottom + 1.));
        path->addLine (CPoint (left - 1., bottom + 1.));
        path->closeSubpath ();

        context->setFrameColor (kTransparentCColor);
        context->setFillColor (withAlpha (fftFillColor, kSpectrumFillAlpha));
        context->setDrawMode (kAntiAliasing);
        context->setLineWidth (0.);
        context->setLineStyle (kLineSolid);
        context->drawGraphicsPath (path, CDrawContext::kPathFilled);

        context->setFrameColor (fftLineColor);
        context->setDrawMode (kAntiAliasing);
        context->setLineWidth (1.);
        context->setLineStyle (kLineSolid);
        context->drawGraphicsPath (path, CDrawContext::kPathStroked);
        path->forget ();
    }

    if (CGraphicsPath* path = context->createGraphicsPath ())
    {
        path->beginSubpath (CPoint (left - 1., bottom - height / 2.));
        const std::vector<double>& offsets = curveOffsets (width, height);
        size_t point = 0;
        for (double x = -1.; x <= width + 1. && point < offsets.size (); x += kCurveStep, ++point)
            path->addLine (CPoint (left + x, top + offsets[point]));
        path->addLine (CPoint (right + 1., bottom + 1.));
        path->addLine (CPoint (left - 1., bottom + 1.));
        path->closeSubpath ();

        context->setFrameColor (lineColor);
        context->setDrawMode (kAntiAliasing);
        context->setLineWidth (1.5);
        context->setLineStyle (kLineSolid);
        context->drawGraphicsPath (path, CDrawContext::kPathStroked);
        path->forget ();
    }

    context->setLineWidth (1.);
    context->setFrameColor (borderColor);
    context->drawRect (r, kDrawStroked);
    setDirty (false);
}

} // namespace VSTGUI

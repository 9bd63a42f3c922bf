// Band settings from normalized values, and the coefficient design of one section.

#include "dsp/bandfilter.h"

#include <cfloat>
#include <cmath>

namespace tolvane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kLn2050 = 7.6255950721324535; // Hz: 0 gives 20 Hz, 1 gives 41000 Hz
constexpr double kLn256 = 5.545177444479562;   // Q: 0 gives 0.1, 1 gives 25.6

/// Limits v to lo..hi; a value that is not a number becomes lo.
double limited (double v, double lo, double hi)
{
    if (! (v >= lo))
        return lo;
    return v > hi ? hi : v;
}

/// min(trunc(scale * x), top) as an index; below 0 or not a number gives 0.
int32_t indexOf (double x, double scale, int32_t top)
{
    const double t = std::trunc (scale * x);
    if (! (t >= 0.0))
        return 0;
    return t > top ? top : static_cast<int32_t> (t);
}

} // namespace

void BandFilter::setParams (double in, double hz, double q, double db, double type, double order,
                            double fs)
{
    FilterSection settings;
    settings.enabled = in != 0.0 ? 1 : 0;
    settings.gainDb = 24.0 * db - 12.0;
    settings.freq = limited (20.0 * std::exp (hz * kLn2050), 20.0, 41000.0);
    settings.q = limited (0.1 * std::exp (q * kLn256), 0.1, 25.6);
    settings.type = indexOf (type, 7.0, HighPass);
    settings.order = indexOf (order, 4.0, Slope24);
    settings.fs = fs;

    FilterSection* const sections[] = {&section1, &section2};
    for (FilterSection* s : sections)
    {
        s->enabled = settings.enabled;
        s->gainDb = settings.gainDb;
        s->freq = settings.freq;
        s->q = settings.q;
        s->type = settings.type;
        s->order = settings.order;
        s->fs = settings.fs;
    }

    // Low Pass and High Pass: twice the Butterworth pole Qs, since their damping is k = 2 / q.
    const bool pass = settings.type == LowPass || settings.type == HighPass;
    if (pass)
    {
        switch (settings.order)
        {
            case Slope12: section1.q = kSqrt2; break;
            case Slope18:
                section1.q = 2.0;
                section2.order = Slope6;
                break;
            case Slope24:
                section1.q = 1.082392200292394;  // 1 / cos(pi/8)
                section2.q = 2.613125929752753;  // 1 / sin(pi/8)
                break;
            default: break; // "6": q is not used
        }
    }

    designSection (section1);
    if (pass && (settings.order == Slope18 || settings.order == Slope24))
        designSection (section2);
}

void BandFilter::designSection (FilterSection& s)
{
    // Only a positive finite rate can be designed; anything else would divide by zero or give
    // meaningless coefficients, so the section stops filtering instead.
    if (! (s.fs > 0.0 && s.fs <= DBL_MAX))
    {
        s.enabled = 0;
        return;
    }
    if (! (s.freq <= s.fs / 2.0))
        s.freq = s.fs / 2.0;

    s.w = s.freq * kPi / s.fs;
    const double tanW = std::tan (s.w);
    double g = tanW;
    double k = 2.0 / s.q;

    const double A = std::pow (10.0, 0.025 * s.gainDb); // square root of the linear gain
    const double A2 = A * A;

    switch (s.type)
    {
        case Bell:
        {
            // The Q narrows as the gain grows: to about half of q at +-12 dB.
            const double qe = s.q * std::exp (-0.0575 * std::fabs (s.gainDb));
            k = 1.0 / (qe * A);
            s.m0 = 1.0;
            s.m1 = A / qe;
            s.m2 = 1.0;
            break;
        }
        case LowShelf:
            s.m0 = 1.0;
            s.m1 = 0.0;
            s.m2 = A2;
            break;
        case HighShelf:
            s.m0 = A2;
            s.m1 = 0.0;
            s.m2 = 1.0;
            break;
        case LowShelf12:
        {
            const double ks = kSqrt2 / std::log2 (s.q / 2.0 + 1.0);
            g = tanW / std::sqrt (A);
            k = ks;
            s.m0 = 1.0;
            s.m1 = ks * A;
            s.m2 = A2;
            break;
        }
        case HighShelf12:
        {
            const double ks = kSqrt2 / std::log2 (s.q / 2.0 + 1.0);
            g = tanW * std::sqrt (A);
            k = ks;
            s.m0 = A2;
            s.m1 = ks * A;
            s.m2 = 1.0;
            break;
        }
        case LowPass:
            s.m0 = 0.0;
            s.m1 = 0.0;
            s.m2 = 1.0;
            break;
        case HighPass:
            s.m0 = 1.0;
            s.m1 = 0.0;
            s.m2 = 0.0;
            break;
        default: break; // no mix gains of its own
    }

    s.g = g;
    s.k = k;
    s.a1 = 1.0 / (1.0 + g * (g + k));
    s.a2 = s.a1 * (g + k);
}

} // namespace tolvane

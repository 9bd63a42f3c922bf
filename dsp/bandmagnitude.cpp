// Magnitude response of a section and of a band, evaluated from the designed coefficients on
// the unit circle z = e^(j * 2 pi f / fs).

#include "dsp/bandfilter.h"

#include <cmath>

namespace tolvane {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Complex
{
    double re;
    double im;
};

/// c0 + c1 * z1 + c2 * z2 for real coefficients.
Complex polynomial (double c0, double c1, double c2, Complex z1, Complex z2)
{
    return {c0 + c1 * z1.re + c2 * z2.re, c1 * z1.im + c2 * z2.im};
}

} // namespace

double BandFilter::sectionMagnitude (const FilterSection& s, double f)
{
    // A section that does not filter passes its input (tick returns x unless enabled is 1).
    if (s.enabled != 1)
        return 1.0;

    const double omega = kTwoPi * f / s.fs;
    const Complex z1 {std::cos (-omega), std::sin (-omega)}; // z^-1
    const Complex z2 {z1.re * z1.re - z1.im * z1.im, 2.0 * z1.re * z1.im}; // z^-2

    // At f = fs/2 (z^-1 = -1 to double precision) only the high-pass term survives, so the
    // response is m0 exactly, for every type and any g. The general quotient below cannot give
    // it for a section designed at fs/2: g = tan(pi/2) is about 1.6e16, its g^2 terms cancel
    // and N and D are rounding residue (0/0 = NaN, or a wrong value such as 0.89 for a
    // Low Shelf). For a section designed well below fs/2 the two agree to rounding error.
    if (z1.re == -1.0)
        return std::fabs (s.m0);

    const double g = s.g;
    const double m0 = s.m0;
    const double m1 = s.m1;
    const double m2 = s.m2;

    const bool firstOrder = s.type == LowShelf || s.type == HighShelf
                            || ((s.type == LowPass || s.type == HighPass) && s.order == Slope6);
    Complex n;
    Complex d;
    if (firstOrder)
    {
        // m0 * HP + m2 * LP with HP = (1 - z^-1) / D, LP = g (1 + z^-1) / D.
        n = polynomial (m0 + g * m2, g * m2 - m0, 0.0, z1, z2);
        d = polynomial (1.0 + g, g - 1.0, 0.0, z1, z2);
    }
    else
    {
        // m0 * HP + m1 * BP + m2 * LP with HP = (1 - z^-1)^2 / D, BP = g (1 - z^-2) / D and
        // LP = g^2 (1 + z^-1)^2 / D.
        const double gg = g * g;
        const double gk = g * s.k;
        n = polynomial (m0 + m1 * g + m2 * gg, 2.0 * (m2 * gg - m0), m0 - m1 * g + m2 * gg, z1, z2);
        d = polynomial (1.0 + gk + gg, 2.0 * (gg - 1.0), 1.0 - gk + gg, z1, z2);
    }

    const double dd = d.re * d.re + d.im * d.im;
    const double re = (n.re * d.re + n.im * d.im) / dd;
    const double im = (n.im * d.re - n.re * d.im) / dd;
    return std::sqrt (re * re + im * im);
}

double BandFilter::magnitudeAt (double f) const
{
    const int32_t type = section1.type;
    const int32_t order = section1.order;
    if ((type == LowPass || type == HighPass) && (order == Slope18 || order == Slope24))
        return sectionMagnitude (section1, f) * sectionMagnitude (section2, f);
    return sectionMagnitude (section1, f);
}

} // namespace tolvane

// Windowed-sinc FIR design (Kaiser window; beta after J. F. Kaiser's empirical formulas).

#include "dsp/kaiserfir.h"

#include "dsp/besseli0.h"

#include <cmath>

namespace tolvane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kMaxTaps = 1023;
constexpr int kTableSize = 512; // room for the centre and one half of kMaxTaps

} // namespace

double kaiserBeta (double a)
{
    if (a > 50.0)
        return 0.1102 * a - 0.9587399999999999; // 0.1102 * (a - 8.7)
    if (a >= 21.0)
        return 0.5842 * std::pow (a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    return 0.0; // below 21 dB, or not a number: rectangular window
}

void designKaiserFIR (int32_t taps, double* kernel, double fs, double f1, double f2,
                      double attenuationDb)
{
    if (kernel == nullptr || taps < 3 || taps > kMaxTaps || taps % 2 == 0)
        return;

    const int32_t M = (taps - 1) / 2; // index of the centre tap

    // Ideal band-pass response, centre and right half.
    double h[kTableSize] = {};
    h[0] = 2.0 * (f2 - f1) / fs;
    for (int32_t n = 1; n <= M; ++n)
        h[n] = (std::sin (kTwoPi * n * f2 / fs) - std::sin (kTwoPi * n * f1 / fs)) / (kPi * n);

    const double beta = kaiserBeta (attenuationDb);
    const double invI0Beta = 1.0 / besselI0 (beta);
    const double invM2 = 1.0 / static_cast<double> (M * M);
    for (int32_t n = 0; n <= M; ++n)
    {
        // Without the clamp a fused multiply-add may leave 1 - 1 at -3e-17 for n = M, whose
        // square root is NaN.
        double r = 1.0 - static_cast<double> (n * n) * invM2;
        if (r < 0.0)
            r = 0.0;
        kernel[M + n] = besselI0 (beta * std::sqrt (r)) * h[n] * invI0Beta;
    }
    for (int32_t i = 0; i < M; ++i)
        kernel[i] = kernel[taps - 1 - i];
}

} // namespace tolvane

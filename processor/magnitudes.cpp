#include "processor/magnitudes.h"

#include "dsp/bandparams.h"

#include <cmath>
#include <emmintrin.h>

namespace tolvane {

// For finite floats, hypot in single precision is the double square root of the sum of the
// squares, rounded to float: the squares are exact in double, and the sum and root are rounded
// once each, as std::hypot does. Two bins per SSE2 step; a bin whose result is not finite (an
// input was Inf or NaN) is recomputed by std::hypot, which treats Inf and NaN its own way.
void spectrumMagnitudes (const float* frame, float* magnitudes)
{
    magnitudes[0] = std::fabs (frame[0]);
    magnitudes[kNumSpectrumBins - 1] = std::fabs (frame[1]);
    int k = 1;
    for (; k + 1 < kNumSpectrumBins - 1; k += 2)
    {
        const __m128 four = _mm_loadu_ps (frame + 2 * k); // re k, im k, re k+1, im k+1
        const __m128d first = _mm_cvtps_pd (four);
        const __m128d second = _mm_cvtps_pd (_mm_movehl_ps (four, four));
        const __m128d sq1 = _mm_mul_pd (first, first);
        const __m128d sq2 = _mm_mul_pd (second, second);
        const __m128d re = _mm_unpacklo_pd (sq1, sq2);
        const __m128d im = _mm_unpackhi_pd (sq1, sq2);
        const __m128 root = _mm_cvtpd_ps (_mm_sqrt_pd (_mm_add_pd (re, im)));
        float pair[4];
        _mm_storeu_ps (pair, root);
        magnitudes[k] = std::isfinite (pair[0]) ? pair[0] : std::hypot (frame[2 * k], frame[2 * k + 1]);
        magnitudes[k + 1] = std::isfinite (pair[1]) ? pair[1] : std::hypot (frame[2 * k + 2], frame[2 * k + 3]);
    }
    for (; k < kNumSpectrumBins - 1; ++k)
        magnitudes[k] = std::hypot (frame[2 * k], frame[2 * k + 1]);
}

} // namespace tolvane

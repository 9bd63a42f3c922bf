#pragma once
// Linear-phase FIR design by the windowed-sinc method with a Kaiser window.

#include <cstdint>

namespace tolvane {

/// Designs an FIR of `taps` taps (odd, 3..1023) into kernel[0 .. taps-1]: the ideal pass band
/// f1..f2 Hz at rate fs Hz (f1 = 0 gives a low-pass), windowed with a Kaiser window whose beta
/// follows from the wanted stop-band attenuation in dB by Kaiser's empirical formulas. The
/// kernel is symmetric about its centre tap. A tap count that is even or outside 3..1023, or a
/// null kernel, writes nothing at all. Allocates nothing. [any thread]
void designKaiserFIR (int32_t taps, double* kernel, double fs, double f1, double f2,
                      double attenuationDb);

/// Kaiser's beta for a stop-band attenuation in dB: 0 below 21 dB (or not a number).
double kaiserBeta (double attenuationDb);

} // namespace tolvane

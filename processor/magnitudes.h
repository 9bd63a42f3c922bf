#pragma once
// The 2049 spectrum magnitudes of one analyser frame (PFFFT's ordered real layout: DC in
// element 0, Nyquist in element 1, then re/im pairs of bins 1..2047).

namespace tolvane {

/// [audio thread] magnitudes[0] = |DC|, magnitudes[k] = hypot (re k, im k) in single
/// precision for k = 1..2047, magnitudes[2048] = |Nyquist|; the same values as std::hypot.
void spectrumMagnitudes (const float* frame, float* magnitudes);

} // namespace tolvane

// The FIR design compiled with fused multiply-adds allowed (this binary builds kaiserfir.cpp with
// -mfma -ffp-contract=fast). Fused, 1 - n*n/M^2 at the end taps comes out slightly below 0; the
// design must still give finite end taps.

#include "dsp/kaiserfir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane {
namespace {

TEST (KaiserFirContractionTest, EndTapsStayFiniteWithFusedMultiplyAdd)
{
    if (! __builtin_cpu_supports ("fma"))
        GTEST_SKIP () << "this processor has no FMA instructions";
    for (int taps : {69, 67, 101, 255, 1023})
    {
        double kernel[1023];
        designKaiserFIR (taps, kernel, 96000.0, 0.0, 24000.0, 110.0);
        for (int i = 0; i < taps; ++i)
            ASSERT_TRUE (std::isfinite (kernel[i])) << "taps " << taps << ", tap " << i;
    }
    double kernel[69];
    designKaiserFIR (69, kernel, 96000.0, 0.0, 24000.0, 110.0);
    EXPECT_NEAR (kernel[0], -1.6e-21, 0.05e-21);
    EXPECT_NEAR (kernel[33], 0.3168465736900161, 1e-15);
}

} // namespace
} // namespace tolvane

#pragma once
// The five-band chain of one or two channels in lanes (see lanes.h). It takes the coefficients
// and states that BandFilter::setParams designed, runs the same first- and second-order steps
// as BandFilter::tick with the same order of operations, and hands the states back.

#include "processor/lanes.h"

#include "dsp/bandfilter.h"
#include "dsp/bandparams.h"

namespace tolvane {

/// Which steps a band runs; decided by its first section's type and order, as in tick.
enum class BandSteps
{
    First,        ///< first-order step on section 1
    Second,       ///< second-order step on section 1
    SecondFirst,  ///< second-order on section 1, then first-order on section 2
    SecondSecond, ///< second-order on both sections
};

inline BandSteps bandSteps (const BandFilter& band)
{
    const auto type = band.section1.type;
    const auto order = band.section1.order;
    if (type == LowShelf || type == HighShelf)
        return BandSteps::First;
    if (type == LowPass || type == HighPass)
    {
        if (order == Slope12)
            return BandSteps::Second;
        if (order == Slope18)
            return BandSteps::SecondFirst;
        if (order == Slope24)
            return BandSteps::SecondSecond;
        return BandSteps::First; // "6", and any index below it
    }
    return BandSteps::Second;
}

template <typename V>
struct SectionLanes
{
    using T = LaneTraits<V>;
    V g, a1, a2, m0, m1, m2, onePlusG, s1, s2;

    /// Second-order (state-variable, trapezoidal integrators) step. A section that is off
    /// passes its input, while its states follow the input all the same.
    template <bool enabled>
    __attribute__ ((always_inline)) V second (V x)
    {
        const V diff = x - s2;
        const V hp = diff * a1 - s1 * a2;
        const V ghp = g * hp;
        const V bp = ghp + s1;
        const V gbp = g * bp;
        const V lp = gbp + s2;
        s1 = s1 + T::splat (2.0) * ghp;
        s2 = s2 + T::splat (2.0) * gbp;
        if constexpr (enabled)
            return m0 * hp + m1 * bp + m2 * lp;
        else
            return x;
    }

    /// First-order (one-pole) step; its only state is s2.
    template <bool enabled>
    __attribute__ ((always_inline)) V first (V x)
    {
        const V diff = x - s2;
        const V hp = diff / onePlusG;
        const V ghp = g * hp;
        const V lp = ghp + s2;
        s2 = s2 + T::splat (2.0) * ghp;
        if constexpr (enabled)
            return m0 * hp + m2 * lp;
        else
            return x;
    }
};

template <typename V>
struct BandChainLanes
{
    using T = LaneTraits<V>;
    SectionLanes<V> sections[kNumBands][2];
    BandSteps steps[kNumBands];
    bool enabled[kNumBands][2]; ///< the same in every lane (see channelsRunAlike)
    int dispatch[kNumBands];    ///< steps and on/off of each band as one case of tick's switch

    /// Takes bands [b][firstChannel .. firstChannel + lanes - 1] of `filters`.
    void load (const BandFilter (&filters)[kNumBands][2], int firstChannel)
    {
        for (int b = 0; b < kNumBands; ++b)
        {
            steps[b] = bandSteps (filters[b][firstChannel]);
            enabled[b][0] = filters[b][firstChannel].section1.enabled == 1;
            enabled[b][1] = filters[b][firstChannel].section2.enabled == 1;
            dispatch[b] = dispatchOf (steps[b], enabled[b][0], enabled[b][1]);
            loadSection (sections[b][0], filters[b], firstChannel, &BandFilter::section1);
            loadSection (sections[b][1], filters[b], firstChannel, &BandFilter::section2);
        }
    }

    /// Hands the states back to the same filters.
    void save (BandFilter (&filters)[kNumBands][2], int firstChannel) const
    {
        for (int b = 0; b < kNumBands; ++b)
            for (int l = 0; l < T::kLanes; ++l)
            {
                BandFilter& f = filters[b][firstChannel + l];
                f.section1.s1 = T::lane (sections[b][0].s1, l);
                f.section1.s2 = T::lane (sections[b][0].s2, l);
                f.section2.s1 = T::lane (sections[b][1].s1, l);
                f.section2.s2 = T::lane (sections[b][1].s2, l);
            }
    }

    /// Bands 1 to 5 in series, each taking the previous band's output.
    __attribute__ ((always_inline)) V tick (V x)
    {
#pragma GCC unroll 5
        for (int b = 0; b < kNumBands; ++b)
        {
            SectionLanes<V>* s = sections[b];
            switch (dispatch[b])
            {
                case 0: x = s[0].template first<false> (x); break;
                case 1: x = s[0].template first<true> (x); break;
                case 2: x = s[0].template second<false> (x); break;
                case 3: x = s[0].template second<true> (x); break;
                case 4: x = s[1].template first<false> (s[0].template second<false> (x)); break;
                case 5: x = s[1].template first<true> (s[0].template second<false> (x)); break;
                case 6: x = s[1].template first<false> (s[0].template second<true> (x)); break;
                case 7: x = s[1].template first<true> (s[0].template second<true> (x)); break;
                case 8: x = s[1].template second<false> (s[0].template second<false> (x)); break;
                case 9: x = s[1].template second<true> (s[0].template second<false> (x)); break;
                case 10: x = s[1].template second<false> (s[0].template second<true> (x)); break;
                default: x = s[1].template second<true> (s[0].template second<true> (x)); break;
            }
        }
        return x;
    }

private:
    static int dispatchOf (BandSteps steps, bool on1, bool on2)
    {
        switch (steps)
        {
            case BandSteps::First: return on1 ? 1 : 0;
            case BandSteps::Second: return on1 ? 3 : 2;
            case BandSteps::SecondFirst: return 4 + (on2 ? 1 : 0) + (on1 ? 2 : 0);
            case BandSteps::SecondSecond: return 8 + (on2 ? 1 : 0) + (on1 ? 2 : 0);
        }
        return 3;
    }

    template <typename Member>
    static void loadSection (SectionLanes<V>& out, const BandFilter (&band)[2], int firstChannel,
                             Member member)
    {
        double g[2], a1[2], a2[2], m0[2], m1[2], m2[2], s1[2], s2[2];
        for (int l = 0; l < T::kLanes; ++l)
        {
            const auto& s = band[firstChannel + l].*member;
            g[l] = s.g;
            a1[l] = s.a1;
            a2[l] = s.a2;
            m0[l] = s.m0;
            m1[l] = s.m1;
            m2[l] = s.m2;
            s1[l] = s.s1;
            s2[l] = s.s2;
        }
        out.g = T::load (g);
        out.a1 = T::load (a1);
        out.a2 = T::load (a2);
        out.m0 = T::load (m0);
        out.m1 = T::load (m1);
        out.m2 = T::load (m2);
        out.s1 = T::load (s1);
        out.s2 = T::load (s2);
        out.onePlusG = T::splat (1.0) + out.g;
    }
};

/// True when both channels' bands run the same steps and are on or off alike, so that they
/// can share lanes (they always do: both are set from the same values).
inline bool channelsRunAlike (const BandFilter (&filters)[kNumBands][2])
{
    for (int b = 0; b < kNumBands; ++b)
    {
        const BandFilter& left = filters[b][0];
        const BandFilter& right = filters[b][1];
        if (bandSteps (left) != bandSteps (right) ||
            (left.section1.enabled == 1) != (right.section1.enabled == 1) ||
            (left.section2.enabled == 1) != (right.section2.enabled == 1))
            return false;
    }
    return true;
}

} // namespace tolvane

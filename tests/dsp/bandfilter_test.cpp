// Band settings, section design and the per-sample steps of BandFilter.

#include "dsp/bandfilter.h"

#include "bandvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace tolvane {
namespace {

using test::band;
using test::everyTypeAndSlope;
using test::Noise;
using test::TypeOrder;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInf = std::numeric_limits<double>::infinity ();

// A bitwise comparison, so two NaNs with the same bits match while 0.0 and -0.0 do not.
bool sameBits (const FilterSection& a, const FilterSection& b)
{
    return std::memcmp (&a, &b, sizeof (FilterSection)) == 0;
}

/// Coefficients, last step values and states (every field from `w` on) are bit-identical.
bool sameDesignAndMemory (const FilterSection& a, const FilterSection& b)
{
    // The comparison starts at the offset of w and runs to the end of the struct, so any fields
    // placed before w are left out.
    constexpr size_t from = offsetof (FilterSection, w);
    return std::memcmp (reinterpret_cast<const char*> (&a) + from,
                        reinterpret_cast<const char*> (&b) + from, sizeof (FilterSection) - from)
           == 0;
}

TEST (FilterSectionTest, DefaultIsTheDesignOfAFlatBellAt1000Hz)
{
    // The defaults are read before any design call. A section that never went through
    // designSection must already carry a flat Bell at 1000 Hz and 48000 Hz.
    const FilterSection s;
    EXPECT_EQ (s.enabled, 1);
    EXPECT_EQ (s.gainDb, 0.0);
    EXPECT_EQ (s.freq, 1000.0);
    EXPECT_EQ (s.q, 1.0);
    EXPECT_EQ (s.type, Bell);
    EXPECT_EQ (s.order, Slope12);
    EXPECT_EQ (s.fs, 48000.0);
    EXPECT_EQ (s.s1, 0.0);
    EXPECT_EQ (s.s2, 0.0);

    FilterSection designed = s;
    BandFilter::designSection (designed);
    // w = pi * 1000 / 48000 = 0.0654498..., and g is tan(w) = 0.0655434....
    EXPECT_EQ (designed.w, 0.06544984694978735);
    EXPECT_EQ (designed.g, 0.06554346281523822);
    EXPECT_EQ (designed.k, 1.0);
    EXPECT_EQ (designed.a1, 0.934719727288912);
    EXPECT_EQ (designed.a2, 0.9959844949771424);
    // At 0 dB all three mix gains are 1.
    EXPECT_EQ (designed.m0, 1.0);
    EXPECT_EQ (designed.m1, 1.0);
    EXPECT_EQ (designed.m2, 1.0);
    // designSection changes no bit of a default section, so a default BandFilter can tick without
    // any design call.
    EXPECT_TRUE (sameBits (s, designed)) << "the stored defaults differ from their own design";
}

TEST (BandFilterTest, DefaultBandPassesItsInput)
{
    BandFilter f;
    Noise noise;
    // 20000 noise samples. Each output must equal its input within 1e-12, because the flat mix
    // reproduces the input only up to rounding.
    for (int i = 0; i < 20000; ++i)
    {
        const double x = noise.next ();
        ASSERT_NEAR (f.tick (x), x, 1e-12) << "sample " << i;
    }
}

// --- Mapping of the six normalized values -------------------------------------------------

struct MappingCase
{
    const char* name;
    // Out-of-range hz, q, type and order are limited, as the cases show: NaN, values below 0 and
    // -1e300 read as 0, while +infinity and values above 1 read as 1.
    BandParams values;
    // in only switches the band: 0 gives 0, while 1e-300 and -0.5 both give 1.
    int32_t enabled;
    // Expected value is 20 * 2050^hz Hz, from 20 to 41000. hz = 0.5 gives the geometric middle 20
    // * sqrt(2050), about 905.5 Hz.
    double freq;
    // Expected value is 0.1 * 256^q, from 0.1 to 25.6. q = 0.5 gives 1.6, and q = log 10 / log 256
    // = 0.41524... gives exactly 1.
    double q;
    // Expected value is -12 + 24 * db dB, with no limit, so db = 2 gives 36.
    double gainDb;
    // The type is one of seven equal steps of its value. 0.5 lands in step 3 (LowShelf12), 4/6 in
    // step 4 (HighShelf12), and 0.999/7 stays in step 0 (Bell).
    int32_t type;
    // The order is one of four steps. 0.5 and 2/3 both give Slope18, while 0.999/4 stays at
    // Slope6.
    int32_t order;
};

class MappingTest : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P (MappingTest, SettingsOfBothSections)
{
    const MappingCase& c = GetParam ();
    BandFilter f;
    // At 96000 Hz the highest frequency, 41000 Hz, lies below half the rate, so it is stored
    // without being lowered.
    f.setParams (c.values, 96000.0);
    // Both sections receive the band's settings, whatever order is selected.
    for (const FilterSection* s : {&f.section1, &f.section2})
    {
        EXPECT_EQ (s->enabled, c.enabled);
        EXPECT_NEAR (s->freq, c.freq, 1e-9 * c.freq);
        if (c.type != LowPass && c.type != HighPass) // their fixed section Qs: PassOrderTest
        {
            EXPECT_NEAR (s->q, c.q, 1e-12 * c.q);
        }
        EXPECT_NEAR (s->gainDb, c.gainDb, 1e-12);
        EXPECT_EQ (s->type, c.type);
        EXPECT_EQ (s->order, c.order);
        EXPECT_EQ (s->fs, 96000.0);
    }
}

// {in, hz, q, db, type, order}
INSTANTIATE_TEST_SUITE_P (
    Values, MappingTest,
    ::testing::Values (
        MappingCase {"lowest", {1, 0, 0, 0, 0, 0}, 1, 20.0, 0.1, -12.0, Bell, Slope6},
        MappingCase {"highest", {1, 1, 1, 1, 1, 1}, 1, 41000.0, 25.6, 12.0, HighPass, Slope24},
        MappingCase {"highest q", {1, 1, 1, 1, 0, 0}, 1, 41000.0, 25.6, 12.0, Bell, Slope6},
        MappingCase {"middle", {1, 0.5, 0.5, 0.5, 0.5, 0.5}, 1, 20.0 * std::sqrt (2050.0), 1.6, 0.0,
                     LowShelf12, Slope18},
        MappingCase {"q one", {1, 0.5, 0.41524101186092033, 0.5, 0, 0}, 1, 20.0 * std::sqrt (2050.0),
                     1.0, 0.0, Bell, Slope6},
        MappingCase {"off", {0, 0.5, 0.5, 0.5, 0, 0}, 0, 20.0 * std::sqrt (2050.0), 1.6, 0.0, Bell,
                     Slope6},
        MappingCase {"tiny in is on", {1e-300, 0, 0, 0, 0, 0}, 1, 20.0, 0.1, -12.0, Bell, Slope6},
        MappingCase {"negative in is on", {-0.5, 0, 0, 0, 0, 0}, 1, 20.0, 0.1, -12.0, Bell, Slope6},
        MappingCase {"list steps", {1, 0, 0, 0, 4.0 / 6.0, 2.0 / 3.0}, 1, 20.0, 0.1, -12.0,
                     HighShelf12, Slope18},
        MappingCase {"step just below", {1, 0, 0, 0, 0.999 / 7.0, 0.999 / 4.0}, 1, 20.0, 0.1, -12.0,
                     Bell, Slope6},
        MappingCase {"gain not limited", {1, 0, 0, 2.0, 0, 0}, 1, 20.0, 0.1, 36.0, Bell, Slope6},
        MappingCase {"above one is limited", {1, 2, 2, 0, 5, 5}, 1, 41000.0, 25.6, -12.0, HighPass,
                     Slope24},
        MappingCase {"below zero is limited", {1, -1, -1, 0, -1, -1}, 1, 20.0, 0.1, -12.0, Bell,
                     Slope6},
        MappingCase {"huge negative indices", {1, 0, 0, 0, -1e300, -1e300}, 1, 20.0, 0.1, -12.0, Bell,
                     Slope6},
        MappingCase {"not a number", {1, kNaN, kNaN, 0, kNaN, kNaN}, 1, 20.0, 0.1, -12.0, Bell, Slope6},
        MappingCase {"infinite", {1, kInf, kInf, 0, kInf, kInf}, 1, 41000.0, 25.6, -12.0, HighPass,
                     Slope24}),
    [] (const auto& info) {
        // GoogleTest names allow only letters, digits and underscores, so the spaces in the case
        // names become '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST (BandFilterTest, FrequencyAboveHalfTheRateIsLoweredAndStored)
{
    BandFilter f;
    // 41000 Hz at 48000 Hz is lowered to 24000 Hz, which gives w = pi * 24000 / 48000 = pi / 2.
    f.setParams (band (Bell, 41000.0, 1.0, 6.0), 48000.0);
    EXPECT_EQ (f.section1.freq, 24000.0);
    EXPECT_EQ (f.section1.w, 3.141592653589793 / 2.0);

    // designSection alone does the same for a NaN frequency: a default section at 48000 Hz ends
    // with freq 24000.
    FilterSection s;
    s.freq = kNaN;
    BandFilter::designSection (s);
    EXPECT_EQ (s.freq, 24000.0);
}

// --- Low Pass and High Pass section values ------------------------------------------------

struct PassOrderCase
{
    int32_t order;
    double q1;          ///< section1's q after setParams
    int32_t order2;     ///< section2's order after setParams
    bool designs2;      ///< whether section2 is designed
};

class PassOrderTest : public ::testing::TestWithParam<PassOrderCase>
{
};

TEST_P (PassOrderTest, FixedSectionQsReplaceTheBandsQ)
{
    const PassOrderCase& c = GetParam ();
    // A Q of 5 differs from every fixed section Q, so a section that kept the user's Q can be told
    // apart.
    const double userQ = 5.0;
    for (int type : {LowPass, HighPass})
    {
        BandFilter f;
        // Copy of the default section2, used to show which design fields setParams left alone.
        const FilterSection untouched = f.section2;
        f.setParams (band (type, 2000.0, userQ, 0.0, c.order), 48000.0);
        if (c.order != Slope6)
        {
            EXPECT_DOUBLE_EQ (f.section1.q, c.q1);
        }
        EXPECT_EQ (f.section2.order, c.order2);
        EXPECT_DOUBLE_EQ (f.section1.k, 2.0 / f.section1.q);
        // Only orders 18 and 24 design section2, at the same frequency as section1.
        if (c.designs2)
        {
            EXPECT_EQ (f.section2.freq, f.section1.freq);
            EXPECT_NE (f.section2.g, untouched.g);
        }
        else
        {
            EXPECT_EQ (f.section2.g, untouched.g);
            EXPECT_EQ (f.section2.a1, untouched.a1);
            EXPECT_EQ (f.section2.m0, untouched.m0);
        }
        if (c.order == Slope24)
        {
            EXPECT_DOUBLE_EQ (f.section2.q, 2.613125929752753);
        }
        else
        {
            // section2 keeps the band's own Q at every order but 24.
            EXPECT_NEAR (f.section2.q, userQ, 1e-12);
        }
    }
}

// For the pass types k = 2 / q, so these fixed Qs give the Butterworth damping values: sqrt 2 for
// Slope12, 1 for Slope18, and 2cos(pi/8) = 1.8478 with 2cos(3pi/8) = 0.7654 for Slope24.
INSTANTIATE_TEST_SUITE_P (Orders, PassOrderTest,
                          ::testing::Values (PassOrderCase {Slope6, 0.0, Slope6, false},
                                             PassOrderCase {Slope12, std::sqrt (2.0), Slope12, false},
                                             PassOrderCase {Slope18, 2.0, Slope6, true},
                                             PassOrderCase {Slope24, 1.082392200292394, Slope24, true}));

TEST (BandFilterTest, OrderIsIgnoredByTypesWithoutSlope)
{
    // Bell through HighShelf12 have no slope. Slope6 and Slope24 must produce bit-identical
    // outputs for them, so neither the design nor tick reads the order.
    for (int type = Bell; type <= HighShelf12; ++type)
    {
        BandFilter a;
        BandFilter b;
        a.setParams (band (type, 700.0, 2.0, 5.0, Slope6), 48000.0);
        b.setParams (band (type, 700.0, 2.0, 5.0, Slope24), 48000.0);
        Noise noise;
        for (int i = 0; i < 2000; ++i)
        {
            const double x = noise.next ();
            ASSERT_EQ (a.tick (x), b.tick (x)) << "type " << type;
        }
    }
}

// --- Exact order of operations ------------------------------------------------------------

struct GoldenCase
{
    const char* name;
    BandParams values;
    double fs;
    double output[8]; ///< for the input 1, 0, -0.5, 0.25, 0.75, 0, 0, -1
};

class GoldenOutputTest : public ::testing::TestWithParam<GoldenCase>
{
};

// The processor's lane-parallel chain and the editor's curve rely on every design and step
// being computed in one fixed order, so the outputs must match to the last bit. The values
// were computed separately, step by step in IEEE double arithmetic with the same libm.
TEST_P (GoldenOutputTest, FirstSamplesAreBitExact)
{
    const GoldenCase& c = GetParam ();
    BandFilter f;
    // A fresh filter starts with all states at zero, so each output depends only on the design and
    // the samples already fed.
    f.setParams (c.values, c.fs);
    const double input[8] = {1.0, 0.0, -0.5, 0.25, 0.75, 0.0, 0.0, -1.0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (f.tick (input[i]), c.output[i]) << "sample " << i;
}

// {in, hz, q, db, type, order}
INSTANTIATE_TEST_SUITE_P (
    Bands, GoldenOutputTest,
    ::testing::Values (
        GoldenCase {"bell", {1, 0.55, 0.37, 0.71, 0.0, 0.0}, 48000.0,
                    {1.078530363671757, 0.139254423126831, -0.43370976559923885, 0.2757366699826994,
                     0.8407485084919218, 0.12069064389919971, 0.08249148353540522,
                     -1.0288407131813904}},
        GoldenCase {"hshelf12", {1, 0.8, 0.6, 0.2, 4.0 / 6.0, 0.0}, 44100.0,
                    {0.6104255408387297, 0.30884381257706994, -0.14392740094511364,
                     -0.004380362550847616, 0.398362433305546, 0.23880176182831248,
                     0.1455384681563408, -0.5992837628961196}},
        GoldenCase {"lshelf", {1, 0.3, 0.5, 0.9, 1.0 / 6.0, 0.0}, 96000.0,
                    {1.0129416711415682, 0.025717509753334228, -0.481082865925212,
                     0.26543931512142327, 0.7781831493177473, 0.03752826825024411,
                     0.03704738694867463, -0.9763690035574225}},
        GoldenCase {"lp18", {1, 0.62, 0.5, 0.5, 5.0 / 6.0, 2.0 / 3.0}, 88200.0,
                    {0.0004474939180022248, 0.0025409558177051403, 0.006847181347819287,
                     0.012436510910085918, 0.018672808487093347, 0.026164169586626942,
                     0.03527081928146257, 0.044921717601942704}},
        GoldenCase {"hp24", {1, 0.2, 0.5, 0.5, 1.0, 1.0}, 48000.0,
                    {0.9844029046716956, -0.030949337265301136, -0.5226633427455475,
                     0.23159644187020825, 0.7162952855205194, -0.044864521364629366,
                     -0.04414789129873367, -1.027840861863514}}),
    [] (const auto& info) { return std::string (info.param.name); });

// --- Band off, states and redesigns --------------------------------------------------------

TEST (BandFilterTest, BandOffReturnsItsInputExactlyWhileTheStatesAdvance)
{
    for (const TypeOrder& c : everyTypeAndSlope ())
    {
        BandFilter off;
        BandFilter on;
        // At 3000 Hz, Q 0.7 and 9 dB every type alters its input, so an unchanged output can only
        // come from the band being off.
        off.setParams (band (c.type, 3000.0, 0.7, 9.0, c.order, false), 48000.0);
        on.setParams (band (c.type, 3000.0, 0.7, 9.0, c.order, true), 48000.0);
        on.section1.enabled = 0; // so that section 2 is fed the same input as in the band off
        Noise noise;
        for (int i = 0; i < 500; ++i)
        {
            const double x = noise.next ();
            // Bit for bit, not merely close.
            ASSERT_EQ (off.tick (x), x);
            on.tick (x);
        }
        SCOPED_TRACE (testing::Message () << "type " << c.type << " order " << c.order);
        // Section 1's state has moved, so a band that is off still runs its steps.
        EXPECT_NE (off.section1.s2, 0.0);
        // Section 2 is only fed for the pass types at orders 18 and 24.
        if (c.order >= Slope18 && c.type >= LowPass)
        {
            EXPECT_NE (off.section2.s2, 0.0);
        }
        // The states equal those of the running band, so switching the band on continues from the
        // states a running band holds.
        EXPECT_EQ (off.section1.s1, on.section1.s1);
        EXPECT_EQ (off.section1.s2, on.section1.s2);
        EXPECT_EQ (off.section2.s1, on.section2.s1);
        EXPECT_EQ (off.section2.s2, on.section2.s2);
    }
}

TEST (BandFilterTest, SetParamsNeverTouchesTheStates)
{
    // Every pair of type and slope, including switching to the same one.
    const std::vector<TypeOrder> all = everyTypeAndSlope ();
    for (const TypeOrder& from : all)
        for (const TypeOrder& to : all)
        {
            BandFilter f;
            f.setParams (band (from.type, 500.0, 1.0, -4.0, from.order), 48000.0);
            Noise noise;
            for (int i = 0; i < 64; ++i)
                f.tick (noise.next ());
            // before copies the whole filter, states included.
            const BandFilter before = f;
            // Type, order, frequency, Q, gain and rate all change at once.
            f.setParams (band (to.type, 9000.0, 3.0, 8.0, to.order), 44100.0);
            ASSERT_EQ (f.section1.s1, before.section1.s1);
            ASSERT_EQ (f.section1.s2, before.section1.s2);
            ASSERT_EQ (f.section2.s1, before.section2.s1);
            ASSERT_EQ (f.section2.s2, before.section2.s2);
        }
}

TEST (BandFilterTest, BellToLowShelfContinuesFromTheStateItFinds)
{
    BandFilter f;
    f.setParams (band (Bell, 400.0, 1.0, 6.0), 48000.0);
    Noise noise;
    for (int i = 0; i < 300; ++i)
        f.tick (noise.next ());
    // The value of s2 after 300 Bell steps, which the Low Shelf must start from.
    const double s2 = f.section1.s2;
    ASSERT_NE (s2, 0.0);

    f.setParams (band (LowShelf, 400.0, 1.0, 6.0), 48000.0);
    const FilterSection& s = f.section1;
    const double x = 0.25;
    // The first-order step traced by hand: hp = (x - s2) / (1 + g), lp = g * hp + s2, output m0 *
    // hp + m2 * lp, and new s2 = s2 + 2 * g * hp. s1 plays no part.
    const double hp = (x - s2) / (1.0 + s.g);
    const double lp = s.g * hp + s2;
    EXPECT_DOUBLE_EQ (f.tick (x), s.m0 * hp + s.m2 * lp);
    EXPECT_DOUBLE_EQ (f.section1.s2, s2 + 2.0 * s.g * hp);

    // A fresh Low Shelf, starting from zero states, answers differently.
    BandFilter fresh;
    fresh.setParams (band (LowShelf, 400.0, 1.0, 6.0), 48000.0);
    // With s2 = 0 the same input gives another output, so the value above depended on the kept
    // state.
    EXPECT_NE (fresh.tick (x), s.m0 * hp + s.m2 * lp);
}

TEST (BandFilterTest, LowPass24To12LeavesSection2UntouchedUntilItIsSelectedAgain)
{
    BandFilter f;
    f.setParams (band (LowPass, 1200.0, 1.0, 0.0, Slope24), 48000.0);
    Noise noise;
    for (int i = 0; i < 400; ++i)
        f.tick (noise.next ());
    // kept holds section2's design and states after 400 samples at Slope24.
    const FilterSection kept = f.section2;

    f.setParams (band (LowPass, 5000.0, 1.0, 0.0, Slope12), 48000.0);
    for (int i = 0; i < 400; ++i)
        f.tick (noise.next ());
    const FilterSection& s = f.section2;
    EXPECT_EQ (s.order, Slope12); // the settings follow the band; design and memory do not
    EXPECT_TRUE (sameDesignAndMemory (s, kept));

    // Back to "24": section 2 takes up the states it kept.
    f.setParams (band (LowPass, 1200.0, 1.0, 0.0, Slope24), 48000.0);
    // Redesigning for Slope24 leaves the kept states in place; only the next tick moves them.
    EXPECT_EQ (f.section2.s1, kept.s1);
    EXPECT_EQ (f.section2.s2, kept.s2);
    f.tick (0.5);
    EXPECT_NE (f.section2.s2, kept.s2);
}

TEST (BandFilterTest, LowPass18RunsItsSecondSectionFirstOrder)
{
    BandFilter f;
    // The given Q of 8 is replaced by the fixed Q of 2 in section1, so k = 2 / 2 = 1.
    f.setParams (band (LowPass, 2500.0, 8.0, 0.0, Slope18), 48000.0);
    EXPECT_EQ (f.section1.q, 2.0);
    EXPECT_EQ (f.section1.k, 1.0);
    EXPECT_EQ (f.section2.order, Slope6);
    f.section2.s1 = 123.0; // the first-order step never reads or writes s1
    Noise noise;
    for (int i = 0; i < 100; ++i)
        f.tick (noise.next ());
    EXPECT_EQ (f.section2.s1, 123.0);
    // s2 moved, so section2 did run.
    EXPECT_NE (f.section2.s2, 0.0);
}

// --- Indices and rates outside their ranges ----------------------------------------------

TEST (BandFilterTest, TypeOutsideItsRangeKeepsTheMixGainsAndRunsSecondOrder)
{
    // -1 and 7 lie just outside the indices 0 to 6 that the mapping produces.
    for (int32_t type : {-1, -100, 7, 1000})
    {
        FilterSection s;
        // Mix gains that the test sets by hand, to show whether designSection overwrites them.
        s.m0 = 0.25;
        s.m1 = 0.5;
        s.m2 = 0.75;
        s.q = 4.0;
        s.type = type;
        BandFilter::designSection (s);
        EXPECT_EQ (s.m0, 0.25);
        EXPECT_EQ (s.m1, 0.5);
        EXPECT_EQ (s.m2, 0.75);
        // k = 2 / q = 2 / 4 = 0.5.
        EXPECT_EQ (s.k, 0.5);

        BandFilter f;
        f.section1 = s;
        // A single tick of 1 moves s1 only if the second-order step ran.
        f.tick (1.0);
        EXPECT_NE (f.section1.s1, 0.0) << "type " << type << " did not run the second-order step";
    }
}

TEST (BandFilterTest, OrderOutsideItsRangeRunsFirstOrder)
{
    for (int32_t order : {-1, -7, 4, 99})
    {
        BandFilter f;
        // The section is designed as a Slope6 HighPass first; afterwards only its order field is
        // damaged.
        f.setParams (band (HighPass, 1000.0, 1.0, 0.0, Slope6), 48000.0);
        f.section1.order = order;
        f.tick (1.0);
        // s1 untouched while s2 moved marks the first-order step. section2 stays at rest, so an
        // out-of-range order never brings in the second section.
        EXPECT_EQ (f.section1.s1, 0.0) << "order " << order;
        EXPECT_NE (f.section1.s2, 0.0) << "order " << order;
        EXPECT_EQ (f.section2.s2, 0.0) << "order " << order;
    }
}

TEST (BandFilterTest, RateThatIsNotPositiveSwitchesTheBandToPassThrough)
{
    // -0.0 compares equal to 0.0 but is a separate bit pattern; NaN and both infinities are
    // included as well.
    for (double fs : {0.0, -0.0, -48000.0, kNaN, kInf, -kInf})
        for (const TypeOrder& c : everyTypeAndSlope ())
        {
            BandFilter f;
            f.setParams (band (c.type, 1000.0, 1.0, 6.0, c.order), fs);
            SCOPED_TRACE (testing::Message () << "fs " << fs << " type " << c.type << " order "
                                              << c.order);
            // With the band switched off, magnitudeAt reads exactly 1 and tick returns each input
            // unchanged.
            EXPECT_EQ (f.section1.enabled, 0);
            EXPECT_EQ (f.magnitudeAt (1000.0), 1.0);
            Noise noise;
            for (int i = 0; i < 100; ++i)
            {
                const double x = noise.next ();
                ASSERT_EQ (f.tick (x), x);
            }
            // The states stay finite even though the design saw an invalid rate.
            EXPECT_TRUE (std::isfinite (f.section1.s2));
            EXPECT_TRUE (std::isfinite (f.section2.s2));

            // A valid rate afterwards brings the band back.
            f.setParams (band (c.type, 1000.0, 1.0, 6.0, c.order), 48000.0);
            EXPECT_EQ (f.section1.enabled, 1);
        }
}

} // namespace
} // namespace tolvane

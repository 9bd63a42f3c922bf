// The logarithmic and linear range parameters: mapping, limits, texts, construction defaults.

#include "controller/rangeparameters.h"

#include "base/source/fobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolvane {
namespace {

using Steinberg::Vst::ParamValue;
using Steinberg::Vst::RangeParameter;
using Steinberg::Vst::String128;

// Fills the buffer with '#' before calling toString, so a text that toString never terminates
// shows up as '#' characters instead of passing for an empty string. The copy stops at the first
// null or after all 128 slots, and it narrows each UTF-16 unit to one char, which holds for the
// digits, signs and points these tests print.
std::string printed (const RangeParameter& p, ParamValue n)
{
    String128 s;
    for (auto& c : s)
        c = u'#';
    p.toString (n, s);
    std::string out;
    for (int i = 0; i < 128 && s[i]; ++i)
        out += char (s[i]);
    return out;
}

// The parameters hold their own reference; release through the SDK's counting.
struct Release { void operator() (Steinberg::FObject* o) const { o->release (); } };
// Owned hands the object back through release() rather than delete, so each parameter made by the
// helpers below drops the one reference it was created with.
template <typename P> using Owned = std::unique_ptr<P, Release>;

// The range is 20..41000 with no decimals, and normalized n maps to 20 * 2050^n. So the default 80
// sits at ln 4 / ln 2050 = 0.181795.
Owned<LogRangeParameter> bandHz (double def = 80.0)
{
    Owned<LogRangeParameter> p (new LogRangeParameter (u"Band1_Hz", 9, u"Hz", 20, 41000, def));
    p->setPrecision (0);
    return p;
}
Owned<LogRangeParameter> bandQ ()
{
    Owned<LogRangeParameter> p (new LogRangeParameter (u"Band1_Q", 14, u"Q", 0.1, 25.6, 1.414));
    p->setPrecision (2);
    return p;
}
// Linear -12..12 with a default of 0, so the default normalized value is 0.5 and n = 0.25 maps to
// -6. The step count is passed through so one test can give the parameter a single step.
Owned<LinRangeParameter> bandDb (int stepCount = 0)
{
    Owned<LinRangeParameter> p (new LinRangeParameter (u"Band1_dB", 19, u"dB", -12, 12, 0, stepCount));
    p->setPrecision (2);
    return p;
}

// One worked case: which helper builds the parameter, a normalized input, the plain value it must
// map to and the text it must print.
struct WorkedValue
{
    const char* parameter;
    double normalized;
    double plain;
    const char* text;
};

class WorkedValues : public ::testing::TestWithParam<WorkedValue> {};

TEST_P (WorkedValues, PlainAndText)
{
    const auto& w = GetParam ();
    const std::string name = w.parameter;
    // Each typed Owned gives up its pointer through release() into a single Owned<RangeParameter>,
    // so the parameter is still released once when the test ends.
    Owned<RangeParameter> p (name == "Hz" ? static_cast<RangeParameter*> (bandHz ().release ())
                             : name == "Q" ? static_cast<RangeParameter*> (bandQ ().release ())
                                           : static_cast<RangeParameter*> (bandDb ().release ()));
    // The tolerance of 5e-3 covers plain values written to two decimals, such as 905.54 for 20 *
    // sqrt(2050).
    EXPECT_NEAR (p->toPlain (w.normalized), w.plain, 5e-3);
    EXPECT_EQ (printed (*p, w.normalized), w.text);
}

INSTANTIATE_TEST_SUITE_P (Bands, WorkedValues,
                          ::testing::Values (WorkedValue {"Hz", 0.5, 905.54, "906"},
                                             WorkedValue {"Hz", 0.181795, 80.0, "80"},
                                             WorkedValue {"Q", 0.5, 1.6, "1.60"},
                                             WorkedValue {"Q", 0.477714, 1.414, "1.41"},
                                             WorkedValue {"dB", 0.25, -6.0, "-6.00"}));

TEST (LogRangeParameter, LimitsPlainValuesToItsRange)
{
    auto hz = bandHz ();
    // Any normalized value at or below 0 gives the minimum exactly.
    for (double n : {0.0, -0.5, -1e9})
        EXPECT_DOUBLE_EQ (hz->toPlain (n), 20.0) << n;
    // Above 1 the result is held at the maximum; the exponential may land a hair off, hence the
    // tolerance, and the check after the loop makes sure it never lands above 41000.
    for (double n : {1.0, 1.5, 1e9})
        EXPECT_NEAR (hz->toPlain (n), 41000.0, 1e-9) << n;
    EXPECT_LE (hz->toPlain (1.0), 41000.0);
}

TEST (LogRangeParameter, ToNormalizedIsNotLimited)
{
    auto hz = bandHz ();
    EXPECT_DOUBLE_EQ (hz->toNormalized (20.0), 0.0);
    EXPECT_NEAR (hz->toNormalized (41000.0), 1.0, 1e-15);
    // 50000 lies past the top: ln 2500 / ln 2050 = 1.02602. Likewise 10 gives ln 0.5 / ln 2050 =
    // -0.0908975, below 0.
    EXPECT_NEAR (hz->toNormalized (50000.0), 1.02602, 1e-5);
    EXPECT_NEAR (hz->toNormalized (10.0), -0.0908975, 1e-7);
}

TEST (LogRangeParameter, FromStringLimitsTheNumberThenMapsLogarithmically)
{
    auto hz = bandHz ();
    struct Case { const char16_t* text; double normalized; };
    // The number is first held to 20..41000 and only then mapped, so "50000" gives exactly 1 and
    // "10" exactly 0, while "1000" gives ln 50 / ln 2050 = 0.513012.
    for (const Case& c : {Case {u"1000", 0.513012}, Case {u"50000", 1.0}, Case {u"10", 0.0},
                          Case {u"80", 0.181795}})
    {
        // Starting n at -1 makes a fromString that returns true without writing n fail the near
        // check.
        ParamValue n = -1;
        ASSERT_TRUE (hz->fromString (c.text, n));
        EXPECT_NEAR (n, c.normalized, 1e-6);
    }
    ParamValue n = 0.25;
    // Text that holds no number is refused.
    EXPECT_FALSE (hz->fromString (u"Hz", n));
}

TEST (LogRangeParameter, ConstructionUsesItsOwnMappingForTheDefault)
{
    auto hz = bandHz (80.0);
    // The default is turned into a normalized value with the logarithmic mapping. The current
    // value starts at that default and prints back as the plain default.
    EXPECT_NEAR (hz->getInfo ().defaultNormalizedValue, 0.181795, 1e-6);
    EXPECT_EQ (hz->getNormalized (), hz->getInfo ().defaultNormalizedValue);
    EXPECT_EQ (printed (*hz, hz->getNormalized ()), "80");

    auto q = bandQ ();
    EXPECT_NEAR (q->getInfo ().defaultNormalizedValue, 0.477714, 1e-6);
    EXPECT_EQ (q->getNormalized (), q->getInfo ().defaultNormalizedValue);
    EXPECT_EQ (printed (*q, q->getNormalized ()), "1.41");
}

TEST (LinRangeParameter, KeepsTheLinearMapping)
{
    auto db = bandDb ();
    EXPECT_DOUBLE_EQ (db->getInfo ().defaultNormalizedValue, 0.5);
    EXPECT_DOUBLE_EQ (db->toPlain (0.75), 6.0);
    EXPECT_DOUBLE_EQ (db->toNormalized (-12.0), 0.0);
    // With two decimals, n = 0.5 prints the plain value 0 as "0.00".
    EXPECT_EQ (printed (*db, 0.5), "0.00");
    EXPECT_EQ (printed (*db, 1.0), "12.00");
}

TEST (LinRangeParameter, PrintsANumberWhateverItsStepCount)
{
    // A step count of 1 still leaves the text as the plain number with two decimals.
    auto db = bandDb (1);
    EXPECT_EQ (printed (*db, 1.0), "12.00");
    EXPECT_EQ (printed (*db, 0.0), "-12.00");
}

// A value far outside 0..1 gives a plain value whose text does not fit 128 characters: the
// text is emptied and nothing past the string is written.
TEST (RangeParameterText, TooLongATextEmptiesTheString)
{
    auto db = bandDb ();
    EXPECT_EQ (printed (*db, 1e300), "");
    db->setPrecision (200);
    // Precision 200 asks for "0." followed by 200 digits, more than the 128 characters the string
    // holds.
    EXPECT_EQ (printed (*db, 0.5), "");
}

TEST (RangeParameterText, NeverCarriesUnits)
{
    auto hz = bandHz ();
    // The text is the number alone, at both ends of the range, with no unit appended.
    EXPECT_EQ (printed (*hz, 1.0), "41000");
    EXPECT_EQ (printed (*hz, 0.0), "20");
}

} // namespace
} // namespace tolvane

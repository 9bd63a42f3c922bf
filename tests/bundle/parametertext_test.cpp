// Parameter texts through the loaded controller: every parameter's text at both ends and in the
// middle reads back as the same value, and text that names no value is refused with a result code.

#include "bundlehost.h"

#include "common/parametertable.h"

#include <cmath>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Each test gets its own freshly inserted instance, and valueOf sends UTF-8 text through
// getParamValueByString.
class BundleParameterText : public BundleTest
{
protected:
    void SetUp () override
    {
        BundleTest::SetUp ();
        instance = insert ();
        // A fatal failure here ends SetUp, and googletest then skips the test body.
        ASSERT_NE (instance, nullptr);
    }

    /// getParamValueByString of UTF-8 text; the normalized value through `value`.
    tresult valueOf (ParamID id, const std::string& text, ParamValue& value)
    {
        std::u16string wide = vmeqhost::toUtf16 (text);
        std::vector<TChar> buffer (wide.begin (), wide.end ());
        // The controller reads a zero-terminated TChar string, so the UTF-16 units are copied and
        // a 0 is appended. The buffer lives until the call returns.
        buffer.push_back (0);
        return instance->controller ()->getParamValueByString (id, buffer.data (), value);
    }

    std::unique_ptr<vmeqhost::PluginInstance> instance;
};

/// The normalized value that a list or switch text stands for, for value n of this parameter.
double steppedValue (const tolvane::ParameterSpec& param, double n)
{
    // Only values above 0.5 count as on: 0.5 gives 0.0 and 1.0 gives 1.0.
    if (param.kind == tolvane::ParameterKind::Toggle)
        return n > 0.5 ? 1.0 : 0.0;
    const int steps = param.stepCount;
    // Worked example with 6 steps: n = 0.5 gives int(3.5) = 3, so 3/6 = 0.5. n = 1.0 gives 7,
    // which is capped at 6, so 6/6 = 1.0.
    return std::min (int (n * (steps + 1)), steps) / double (steps);
}

TEST_F (BundleParameterText, EveryParameterReadsItsOwnTextBackAtBothEndsAndTheMiddle)
{
    for (const auto& param : tolvane::kParameterTable)
    {
        // Stepped kinds must come back exactly on a step. Continuous kinds are exact only at the
        // ends.
        const bool stepped = param.kind == tolvane::ParameterKind::Toggle || param.kind == tolvane::ParameterKind::List;
        for (double n : {0.0, 0.5, 1.0})
        {
            const std::string text = instance->parameterText (param.id, n);
            SCOPED_TRACE (vmeqhost::toUtf8 (param.title) + " at " + std::to_string (n) + ": \"" + text + "\"");
            ASSERT_FALSE (text.empty ());
            // Starts outside 0..1, so a call that writes nothing cannot pass as a match.
            ParamValue back = -1.0;
            ASSERT_EQ (valueOf (param.id, text, back), kResultOk);
            if (stepped)
                EXPECT_EQ (back, steppedValue (param, n));
            else if (n != 0.5)
                EXPECT_EQ (back, n); // the ends print their plain limits, which map back exactly
            else
                EXPECT_NEAR (back, n, 1e-3);
            // The second round trip checks that printing and parsing agree: the value read back
            // prints the same text again.
            EXPECT_EQ (instance->parameterText (param.id, back), text);
        }
    }
}

struct PrintedValue
{
    ParamID id;
    double normalized;
    const char* text;
};

// Picks values on and near entry boundaries; for Bypass, 0.5 still prints "Off" while 0.51 prints
// "On".
const PrintedValue kPrinted[] = {
    {tolvane::Bypass, 0.5, "Off"},      {tolvane::Bypass, 0.51, "On"},       {tolvane::Zoom, 1.0 / 3.0, "100%"},
    {tolvane::Zoom, 0.5, "125%"},       {tolvane::Zoom, 1.0, "200%"},        {tolvane::Level, 0.0, "-12.00"},
    {tolvane::Output, 1.0, "12.00"},    {tolvane::Band1_Hz, 0.0, "20"},      {tolvane::Band1_Hz, 1.0, "41000"},
    {tolvane::Band3_Q, 0.0, "0.10"},    {tolvane::Band3_Q, 1.0, "25.60"},    {tolvane::Band2_Type, 1.0, "High Pass"},
    {tolvane::Band2_Type, 0.5, "L Shelf 12"}, {tolvane::Band4_Order, 1.0, "24"}, {tolvane::Band4_Order, 0.0, "6"},
};

TEST_F (BundleParameterText, PrintsThePlainValuesAndEntries)
{
    for (const auto& p : kPrinted)
        EXPECT_EQ (instance->parameterText (p.id, p.normalized), p.text) << "id " << p.id << " at " << p.normalized;
}

TEST_F (BundleParameterText, ValuesOutsideZeroToOnePrintAsTheNearestEnd)
{
    for (const auto& param : tolvane::kParameterTable)
    {
        SCOPED_TRACE (vmeqhost::toUtf8 (param.title));
        EXPECT_EQ (instance->parameterText (param.id, -0.5), instance->parameterText (param.id, 0.0));
        EXPECT_EQ (instance->parameterText (param.id, 7.0), instance->parameterText (param.id, 1.0));
    }
    String128 text {};
    // NaN has no nearest end, so it must be refused, as must an id outside the table.
    EXPECT_NE (instance->controller ()->getParamStringByValue (tolvane::Level, std::nan (""), text), kResultOk);
    EXPECT_NE (instance->controller ()->getParamStringByValue (99, 0.5, text), kResultOk);
}

TEST_F (BundleParameterText, TextNamingNoValueIsRefused)
{
    struct Case
    {
        ParamID id;
        const char* text;
    };
    const Case refused[] = {
        {tolvane::Level, ""},          {tolvane::Level, "loud"},       {tolvane::Band1_Hz, "Hz"},
        {tolvane::Band1_Q, "nan"},     {tolvane::Zoom, ""},            {tolvane::Zoom, "300%"},
        {tolvane::Zoom, "100"},        {tolvane::Band1_Type, "Notch"}, {tolvane::Band1_Type, "bell"},
        {tolvane::Band1_Order, "48"},  {tolvane::Band1_Order, ""},     {tolvane::Bypass, ""},
        {tolvane::Bypass, "maybe"},    {99, "0.5"},                    {tolvane::Output, "\xff\xfe"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (std::to_string (c.id) + ": \"" + c.text + "\"");
        // Only the result code is checked; whatever the controller leaves in value is not
        // compared.
        ParamValue value = 0.25;
        EXPECT_NE (valueOf (c.id, c.text, value), kResultOk);
    }
    ParamValue value = 0.25;
    // A null string must give exactly kInvalidArgument, while the texts above need only some
    // result other than kResultOk.
    EXPECT_EQ (instance->controller ()->getParamValueByString (tolvane::Level, nullptr, value), kInvalidArgument);
}

TEST_F (BundleParameterText, NumbersBeyondTheRangeAreLimitedToIt)
{
    struct Case
    {
        ParamID id;
        const char* text;
        double normalized;
    };
    // Out-of-range numbers clamp to the nearest end. Level prints -12.00 at 0, so "40" gives 1.0
    // and "-1e300" gives 0.0; "inf" and Bypass "3" clamp the same way.
    const Case limited[] = {
        {tolvane::Level, "40", 1.0},      {tolvane::Level, "-1e300", 0.0}, {tolvane::Band2_Hz, "5", 0.0},
        {tolvane::Band2_Hz, "1e9", 1.0},  {tolvane::Band5_Q, "0", 0.0},    {tolvane::Band5_Q, "100", 1.0},
        {tolvane::Output, "inf", 1.0},    {tolvane::Bypass, "3", 1.0},     {tolvane::Band1_In, "-2", 0.0},
    };
    for (const auto& c : limited)
    {
        SCOPED_TRACE (std::to_string (c.id) + ": \"" + c.text + "\"");
        ParamValue value = 0.25;
        ASSERT_EQ (valueOf (c.id, c.text, value), kResultOk);
        // Clamped values land exactly on 0.0 or 1.0, so exact equality holds.
        EXPECT_EQ (value, c.normalized);
    }
}

} // namespace
} // namespace vmeqbundle

// Text forms of UI-description attributes: numbers as a classic-locale stream prints them, and
// the strict parsers behind the typed getters.

#include "vstgui/uidescription/uiattributes.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <locale>

using namespace VSTGUI;

namespace {

// Checks UIAttributes' conversions for numbers, booleans, points, rects and string arrays, both as
// static parsers and through the typed getters on a stored attribute. Numbers print in general
// notation with a given count of significant digits, and printing and parsing must not depend on
// the global locale. Failed number and point parses, and getters for an absent name, return false
// and leave their output untouched. A last pair of tests reads back set values and builds
// attributes from a null-terminated name-value array.
struct DoubleText
{
    double value;
    uint32_t precision;
    const char* text;
};

class DoubleToString : public testing::TestWithParam<DoubleText>
{
};

TEST_P (DoubleToString, PrintsInGeneralNotation)
{
    EXPECT_EQ (UIAttributes::doubleToString (GetParam ().value, GetParam ().precision), GetParam ().text);
}

// Precision counts significant digits. 300.1234572 at 5 gives 300.12, and 1234567 at 6 needs
// exponent form 1.23457e+06, while 123456 fits. Trailing zeros are dropped, so 135.00000034 at 5
// is 135, and 2.5 at 1 gives 2.
INSTANTIATE_TEST_SUITE_P (Cases, DoubleToString,
                          testing::Values (DoubleText {135., 6, "135"}, DoubleText {135.00000034, 5, "135"},
                                           DoubleText {300.1234572, 5, "300.12"},
                                           DoubleText {1234567., 6, "1.23457e+06"},
                                           DoubleText {123456., 6, "123456"}, DoubleText {-45., 5, "-45"},
                                           DoubleText {0.1, 6, "0.1"}, DoubleText {0.5, 6, "0.5"},
                                           DoubleText {100., 6, "100"}, DoubleText {0.0001, 6, "0.0001"},
                                           DoubleText {0.00001, 6, "1e-05"}, DoubleText {2.5, 1, "2"},
                                           DoubleText {0., 6, "0"}, DoubleText {270.00000001, 5, "270"}));

// A host may switch the C and C++ locales to one with a decimal comma; the file format must not follow.
TEST (UIAttributesLocale, NumbersIgnoreTheGlobalLocale)
{
    // A facet whose decimal point is a comma, so any conversion that follows the global locale
    // would read and write a comma.
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point () const override { return ','; }
    };
    // locale::global returns the previous locale, which is restored before any expectation runs,
    // so the comma locale never outlives this test. The locale takes ownership of the facet made
    // with new.
    const std::locale previous = std::locale::global (std::locale (std::locale::classic (), new CommaDecimal));
    double value = 0.;
    const bool parsed = UIAttributes::stringToDouble ("1.5", value);
    const std::string printed = UIAttributes::doubleToString (2.25);
    std::locale::global (previous);
    EXPECT_TRUE (parsed);
    EXPECT_EQ (value, 1.5);
    EXPECT_EQ (printed, "2.25");
}

// value is checked only when parses is true.
struct NumberText
{
    const char* text;
    bool parses;
    double value;
};

class StringToDouble : public testing::TestWithParam<NumberText>
{
};

TEST_P (StringToDouble, AcceptsOnlyWholeFiniteNumbers)
{
    UIAttributes attributes;
    attributes.setAttribute ("n", GetParam ().text);
    double value = -99.;
    EXPECT_EQ (attributes.getDoubleAttribute ("n", value), GetParam ().parses) << GetParam ().text;
    EXPECT_EQ (value, GetParam ().parses ? GetParam ().value : -99.) << "a failed parse must leave the output alone";
}

// Surrounding spaces and exponents are accepted. Trailing text, a decimal comma, nan, inf and the
// overflowing 1e999 are rejected.
INSTANTIATE_TEST_SUITE_P (Cases, StringToDouble,
                          testing::Values (NumberText {"135", true, 135.}, NumberText {"-45.5", true, -45.5},
                                           NumberText {" 2 ", true, 2.}, NumberText {"1e3", true, 1000.},
                                           NumberText {"abc", false, 0.}, NumberText {"", false, 0.},
                                           NumberText {"12abc", false, 0.}, NumberText {"1,5", false, 0.},
                                           NumberText {"nan", false, 0.}, NumberText {"inf", false, 0.},
                                           NumberText {"1e999", false, 0.}, NumberText {"-", false, 0.}));

TEST (UIAttributesGetters, AbsentAttributeAnswersFalse)
{
    // Nothing is set here, so each getter must return false and leave its seeded output as it was.
    const UIAttributes attributes;
    double d = 1.;
    bool b = true;
    int32_t i = 7;
    CPoint p (1., 2.);
    EXPECT_FALSE (attributes.getDoubleAttribute ("x", d));
    EXPECT_FALSE (attributes.getBooleanAttribute ("x", b));
    EXPECT_FALSE (attributes.getIntegerAttribute ("x", i));
    EXPECT_FALSE (attributes.getPointAttribute ("x", p));
    EXPECT_EQ (attributes.getAttributeValue ("x"), nullptr);
    EXPECT_EQ (d, 1.);
    EXPECT_TRUE (b);
    EXPECT_EQ (i, 7);
    EXPECT_EQ (p, CPoint (1., 2.));
}

TEST (UIAttributesGetters, BooleansAreExactlyTrueOrFalse)
{
    // Only the exact lowercase words pass; case changes, digits, yes, a leading space and the
    // empty string all fail.
    for (const char* text : {"True", "1", "yes", "TRUE", " true", ""})
    {
        bool value = true;
        EXPECT_FALSE (UIAttributes::stringToBool (text, value)) << text;
    }
    bool value = false;
    EXPECT_TRUE (UIAttributes::stringToBool ("true", value));
    EXPECT_TRUE (value);
    EXPECT_TRUE (UIAttributes::stringToBool ("false", value));
    EXPECT_FALSE (value);
}

TEST (UIAttributesGetters, IntegersStayInRange)
{
    int32_t value = 0;
    EXPECT_TRUE (UIAttributes::stringToInteger ("-2147483648", value));
    EXPECT_EQ (value, INT32_MIN);
    // 2147483648 is one past INT32_MAX, so it fails instead of wrapping. Decimals and hex prefixes
    // fail too, and the last check shows that none of the three calls touched value.
    EXPECT_FALSE (UIAttributes::stringToInteger ("2147483648", value));
    EXPECT_FALSE (UIAttributes::stringToInteger ("12.5", value));
    EXPECT_FALSE (UIAttributes::stringToInteger ("0x10", value));
    EXPECT_EQ (value, INT32_MIN);
}

struct PointText
{
    const char* text;
    bool parses;
    CPoint point;
};

class StringToPoint : public testing::TestWithParam<PointText>
{
};

TEST_P (StringToPoint, NeedsExactlyTwoNumbers)
{
    CPoint p (-1., -1.);
    EXPECT_EQ (UIAttributes::stringToPoint (GetParam ().text, p), GetParam ().parses) << GetParam ().text;
    EXPECT_EQ (p, GetParam ().parses ? GetParam ().point : CPoint (-1., -1.));
}

// Accepts two comma-separated numbers with or without a space. One number, three numbers, a
// non-number or an empty second part all fail.
INSTANTIATE_TEST_SUITE_P (Cases, StringToPoint,
                          testing::Values (PointText {"10, 20", true, {10., 20.}},
                                           PointText {"1.5,-2", true, {1.5, -2.}}, PointText {"10", false, {}},
                                           PointText {"10, 20, 30", false, {}}, PointText {"a, 2", false, {}},
                                           PointText {"10,", false, {}}, PointText {"", false, {}}));

TEST (UIAttributesRoundTrip, PointRectAndArraysReadBackAsWritten)
{
    UIAttributes attributes;
    attributes.setPointAttribute ("p", CPoint (12.5, -3.));
    attributes.setRectAttribute ("r", CRect (1., 2., 300., 40.));
    attributes.setStringArrayAttribute ("s", {"left", "top", "right"});
    attributes.setBooleanAttribute ("b", false);
    // Stored text joins the numbers with ", " in general notation, so -3. is written -3 and 300.
    // as 300.
    EXPECT_EQ (*attributes.getAttributeValue ("p"), "12.5, -3");
    EXPECT_EQ (*attributes.getAttributeValue ("r"), "1, 2, 300, 40");
    EXPECT_EQ (*attributes.getAttributeValue ("b"), "false");

    CPoint p;
    CRect r;
    UIAttributes::StringArray s;
    ASSERT_TRUE (attributes.getPointAttribute ("p", p));
    ASSERT_TRUE (attributes.getRectAttribute ("r", r));
    ASSERT_TRUE (attributes.getStringArrayAttribute ("s", s));
    EXPECT_EQ (p, CPoint (12.5, -3.));
    EXPECT_EQ (r, CRect (1., 2., 300., 40.));
    EXPECT_EQ (s, (UIAttributes::StringArray {"left", "top", "right"}));
}

TEST (UIAttributesConstruction, TakesExpatNameValuePairs)
{
    // Expat passes attributes as alternating name and value pointers ending in nullptr, so two
    // pairs give size 2. A null array gives empty attributes.
    const char* pairs[] = {"class", "CView", "size", "10, 10", nullptr};
    const UIAttributes attributes (pairs);
    ASSERT_EQ (attributes.size (), 2u);
    EXPECT_EQ (*attributes.getAttributeValue ("class"), "CView");
    EXPECT_TRUE (UIAttributes (nullptr).empty ());
}

} // namespace

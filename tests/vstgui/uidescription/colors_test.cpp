// Colours between description text and CColor: literals, the description's own names and the
// names every description knows.

#include "vstgui/uidescription/uidescription.h"
#include "vstgui/uidescription/uiviewcreator.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

// Runs UIViewCreator::stringToColor and colorToString against a parsed description whose four
// named colours use the three spellings a colour element accepts: rgb hex, rgba hex and separate
// channels. Text-to-colour cases come from a table, and each also checks that a failed call leaves
// the output colour as it was. Colour-to-string cases check which name wins. A last test
// round-trips a literal with no description at all.
const char* const kColorsDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="panel" rgb="#202428"/>
    <color name="curve" rgba="#FF000080"/>
    <color name="pureRed" rgba="#ff0000ff"/>
    <color name="channels" red="10" green="20" blue="30" alpha="40"/>
  </colors>
</vstgui-ui-description>)";

class ColorsFixture : public testing::Test
{
protected:
    void SetUp () override { ASSERT_TRUE (description.parseText (kColorsDescription)) << description.getLastErrorMessage (); }
    UIDescription description;
};

struct ColorText
{
    const char* text;
    bool resolves;
    CColor color;
};

class StringToColor : public ColorsFixture, public testing::WithParamInterface<ColorText>
{
};

TEST_P (StringToColor, ResolvesNamesAndLiterals)
{
    const std::string text = GetParam ().text;
    // No row expects this colour, so any write by a failing call would show.
    const CColor untouched (1, 2, 3, 4);
    CColor color = untouched;
    EXPECT_EQ (UIViewCreator::stringToColor (&text, color, &description), GetParam ().resolves) << text;
    EXPECT_EQ (color, GetParam ().resolves ? GetParam ().color : untouched) << text;
}

// The empty string yields transparent, and names are case-sensitive. "~ " selects a built-in
// colour. A literal needs '#' plus six or eight hex digits in either case, and "#00FF00" gets
// alpha 255.
INSTANTIATE_TEST_SUITE_P (
    Cases, StringToColor,
    testing::Values (ColorText {"", true, kTransparentCColor}, ColorText {"panel", true, CColor (0x20, 0x24, 0x28, 255)},
                     ColorText {"curve", true, CColor (255, 0, 0, 128)}, ColorText {"channels", true, CColor (10, 20, 30, 40)},
                     ColorText {"~ BlueCColor", true, kBlueCColor}, ColorText {"#ff000080", true, CColor (255, 0, 0, 128)},
                     ColorText {"#00FF00", true, CColor (0, 255, 0, 255)}, ColorText {"#AbCdEf12", true, CColor (0xab, 0xcd, 0xef, 0x12)},
                     ColorText {"Panel", false, {}}, ColorText {"#ff00", false, {}}, ColorText {"#ff0000f", false, {}},
                     ColorText {"#gg0000", false, {}}, ColorText {"ff000080", false, {}}, ColorText {"#ff0000ff00", false, {}},
                     ColorText {"nocolour", false, {}}));

TEST_F (ColorsFixture, NoTextIsAFailureNotAColour)
{
    CColor color (1, 2, 3, 4);
    // A null pointer fails instead of counting as the empty string, which the table maps to
    // transparent.
    EXPECT_FALSE (UIViewCreator::stringToColor (nullptr, color, &description));
    EXPECT_EQ (color, CColor (1, 2, 3, 4));
}

struct ColorName
{
    CColor color;
    const char* text;
};

class ColorToString : public ColorsFixture, public testing::WithParamInterface<ColorName>
{
};

TEST_P (ColorToString, PrefersTheDescriptionsOwnName)
{
    // Seeded so that the check proves the output is replaced, not appended to or kept.
    std::string text = "stale";
    EXPECT_TRUE (UIViewCreator::colorToString (GetParam ().color, text, &description));
    EXPECT_EQ (text, GetParam ().text);
}

// A colour named neither here nor built in comes back as lowercase eight-digit hex; for example,
// (1, 2, 3, 4) gives #01020304.
INSTANTIATE_TEST_SUITE_P (Cases, ColorToString,
                          testing::Values (ColorName {CColor (255, 0, 0, 128), "curve"},
                                           // Its own name wins over the built-in "~ RedCColor".
                                           ColorName {kRedCColor, "pureRed"},
                                           ColorName {kBlackCColor, "~ BlackCColor"},
                                           ColorName {CColor (1, 2, 3, 4), "#01020304"},
                                           ColorName {CColor (0xab, 0xcd, 0xef, 0xff), "#abcdefff"}));

TEST (ColorsWithoutDescription, LiteralsStillWorkBothWays)
{
    const std::string text = "#10203040";
    CColor color;
    // A null description still lets a literal parse. Writing it in lowercase eight-digit form, the
    // form colorToString emits, lets the text compare exactly.
    ASSERT_TRUE (UIViewCreator::stringToColor (&text, color, nullptr));
    EXPECT_EQ (color, CColor (0x10, 0x20, 0x30, 0x40));
    std::string back;
    UIViewCreator::colorToString (color, back, nullptr);
    EXPECT_EQ (back, text);
}

} // namespace

// Broken and hostile descriptions: each one gives a clear error, no view, no leak and no crash
// (the sanitizer build runs the same table).

#include "vstgui/lib/cview.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/uidescription.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VSTGUI;
using Error = UIDescription::Error;

namespace {

// Wraps body in the versioned root element that most of the cases sit in.
std::string wrap (const std::string& body) { return "<vstgui-ui-description version=\"1\">" + body + "</vstgui-ui-description>"; }

// Puts the views in a 100 by 100 template named "view", the name the createView calls ask for.
std::string inTemplate (const std::string& views) { return wrap ("<template name=\"view\" size=\"100, 100\">" + views + "</template>"); }

// Places depth containers one inside the other within the template, so the document nests depth +
// 2 elements: nested(62) gives 64 and nested(200) gives 202.
std::string nested (size_t depth)
{
    std::string open, close;
    for (size_t i = 0; i < depth; ++i)
    {
        open += "<view class=\"CViewContainer\" size=\"10, 10\">";
        close += "</view>";
    }
    return inTemplate (open + close);
}

// Builds count empty CView siblings, so the table's 100001 tests the number of elements rather
// than their depth.
std::string manyViews (size_t count)
{
    std::string views;
    for (size_t i = 0; i < count; ++i)
        views += "<view class=\"CView\"/>";
    return inTemplate (views);
}

// One table row: the text, the error expected from getLastError, and the stage at which it must
// fail.
struct BadCase
{
    const char* label;
    std::string text;
    Error error;
    bool failsAtParse; ///< else the text parses and createView("view") fails
};

std::vector<BadCase> badCases ()
{
    // Entity b expands to eight copies of a, ten characters each, 80 in all. The row expects this
    // document to be refused with XMLSyntax.
    const std::string entityBomb = R"(<?xml version="1.0"?><!DOCTYPE d [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]><vstgui-ui-description>&b;</vstgui-ui-description>)";
    // Rows marked true fail inside parseText: syntax and size limits, then malformed colors,
    // fonts, tags, structure and geometry. Rows marked false parse and fail only in createView, on
    // classes, tags or templates that cannot be resolved. Truncated keeps only the first 80
    // characters, so the closing tags are lost.
    return {
        {"Empty", "", Error::XMLSyntax, true},
        {"NotXML", "this is no description", Error::XMLSyntax, true},
        {"Truncated", wrap ("<template name=\"view\" size=\"10, 10\"><view class=\"CView\"/>").substr (0, 80), Error::XMLSyntax, true},
        {"TruncatedInsideAttribute", "<vstgui-ui-description version=\"1\"><template name=\"vi", Error::XMLSyntax, true},
        {"MismatchedTags", wrap ("<colors></fonts>"), Error::XMLSyntax, true},
        {"InvalidUTF8", wrap ("<template name=\"\xff\xfe\" size=\"1, 1\"/>"), Error::XMLSyntax, true},
        {"EntityExpansion", entityBomb, Error::XMLSyntax, true},
        {"NestingTooDeep", nested (200), Error::XMLSyntax, true},
        {"FarTooDeep", nested (20000), Error::XMLSyntax, true},
        {"TooManyElements", manyViews (100001), Error::XMLSyntax, true},
        {"WrongRoot", "<vstgui-description/>", Error::BadStructure, true},
        {"ColorBadLiteral", wrap ("<colors><color name=\"c\" rgb=\"#12345\"/></colors>"), Error::BadColor, true},
        {"ColorNotHex", wrap ("<colors><color name=\"c\" rgba=\"#zz0000ff\"/></colors>"), Error::BadColor, true},
        {"ColorWord", wrap ("<colors><color name=\"c\" rgba=\"red\"/></colors>"), Error::BadColor, true},
        {"ColorChannelRange", wrap ("<colors><color name=\"c\" red=\"300\" green=\"0\" blue=\"0\"/></colors>"), Error::BadColor, true},
        {"ColorWithoutValue", wrap ("<colors><color name=\"c\"/></colors>"), Error::BadColor, true},
        {"ColorWithoutName", wrap ("<colors><color rgb=\"#000000\"/></colors>"), Error::BadStructure, true},
        {"FontNegativeSize", wrap ("<fonts><font name=\"f\" font-name=\"x\" size=\"-3\"/></fonts>"), Error::BadFont, true},
        {"FontHugeSize", wrap ("<fonts><font name=\"f\" size=\"1e9\"/></fonts>"), Error::BadFont, true},
        {"FontBadFlag", wrap ("<fonts><font name=\"f\" size=\"12\" bold=\"yes\"/></fonts>"), Error::BadFont, true},
        {"TagNotAnInteger", wrap ("<control-tags><control-tag name=\"t\" tag=\"abc\"/></control-tags>"), Error::BadControlTag, true},
        {"TagOutOfRange", wrap ("<control-tags><control-tag name=\"t\" tag=\"99999999999\"/></control-tags>"), Error::BadControlTag, true},
        {"TagMissing", wrap ("<control-tags><control-tag name=\"t\"/></control-tags>"), Error::BadStructure, true},
        {"BitmapWithoutPath", wrap ("<bitmaps><bitmap name=\"b\"/></bitmaps>"), Error::BadStructure, true},
        {"TemplateWithoutName", wrap ("<template size=\"10, 10\"/>"), Error::BadStructure, true},
        {"TemplateTwice", wrap ("<template name=\"view\"/><template name=\"view\"/>"), Error::BadStructure, true},
        {"ViewWithoutClass", inTemplate ("<view size=\"10, 10\"/>"), Error::BadStructure, true},
        {"UnexpectedElement", inTemplate ("<button class=\"CView\"/>"), Error::BadStructure, true},
        {"HugeTemplateSize", wrap ("<template name=\"view\" size=\"1e9, 1e9\"/>"), Error::BadGeometry, true},
        {"HugeViewSize", inTemplate ("<view class=\"CView\" size=\"100000, 10\"/>"), Error::BadGeometry, true},
        {"HugeMaxSize", wrap ("<template name=\"view\" size=\"10, 10\" maxSize=\"10, 1e300\"/>"), Error::BadGeometry, true},
        {"NegativeSize", inTemplate ("<view class=\"CView\" size=\"-5, 10\"/>"), Error::BadGeometry, true},
        {"FarOrigin", inTemplate ("<view class=\"CView\" origin=\"1e308, 0\"/>"), Error::BadGeometry, true},
        {"NaNOrigin", inTemplate ("<view class=\"CView\" origin=\"nan, 0\"/>"), Error::BadGeometry, true},
        {"SizeNotAPoint", inTemplate ("<view class=\"CView\" size=\"10\"/>"), Error::BadGeometry, true},
        {"UnknownClass", inTemplate ("<view class=\"CFancyKnob\"/>"), Error::UnknownViewClass, false},
        {"UnknownClassDeepInside", inTemplate ("<view class=\"CViewContainer\"><view class=\"CViewContainer\"><view class=\"CView\"/><view class=\"Nope\"/></view></view>"), Error::UnknownViewClass, false},
        {"UnknownTemplateClass", wrap ("<template name=\"view\" class=\"Nope\"/>"), Error::UnknownViewClass, false},
        {"UnknownControlTagName", inTemplate ("<view class=\"CTextEdit\" control-tag=\"NoSuchTag\"/>"), Error::BadControlTag, false},
        {"AbstractClass", inTemplate ("<view class=\"CControl\"/>"), Error::ViewNotCreated, false},
        {"ChildrenInAControl", inTemplate ("<view class=\"CTextLabel\"><view class=\"CView\"/></view>"), Error::ViewNotCreated, false},
        {"MissingTemplate", wrap ("<template name=\"other\"/>"), Error::UnknownTemplate, false},
    };
}

/// Hands out sub-controllers and counts how many are alive, to show that a failed build leaks none.
class CountingController : public IController
{
public:
    // Each Sub adds one to the shared counter when it is made and takes one away when it is
    // destroyed, so alive counts the Subs still existing. The controller must outlive them.
    class Sub : public IController
    {
    public:
        explicit Sub (int& alive) : alive (alive) { ++alive; }
        ~Sub () noexcept override { --alive; }

    private:
        int& alive;
    };

    // Every request gets a new Sub, and the tests expect each one to be destroyed again after a
    // failed build.
    IController* createSubController (UTF8StringPtr, const IUIDescription*) override { return new Sub (alive); }
    int alive {0};
};

class BadDescription : public testing::TestWithParam<BadCase>
{
};

// parseText must succeed exactly for the rows that fail later, and only then is createView tried,
// with a counting controller. The error code and a non-empty message are checked on both paths.
TEST_P (BadDescription, GivesAClearErrorAndNoView)
{
    const auto& c = GetParam ();
    UIDescription description;
    const bool parsed = description.parseText (c.text);
    EXPECT_EQ (parsed, !c.failsAtParse);
    if (parsed)
    {
        CountingController controller;
        // owned takes the returned pointer, so a view built by mistake is released rather than
        // leaked.
        auto view = owned (description.createView ("view", &controller));
        EXPECT_FALSE (view);
        EXPECT_EQ (controller.alive, 0) << "sub-controllers of a failed build must be gone";
    }
    // On failure the message is streamed out, to show which error was reported instead.
    EXPECT_EQ (description.getLastError (), c.error) << description.getLastErrorMessage ();
    EXPECT_FALSE (description.getLastErrorMessage ().empty ());
}

// Each instance is named after its row's label, e.g.
// Table/BadDescription.GivesAClearErrorAndNoView/Empty.
INSTANTIATE_TEST_SUITE_P (Table, BadDescription, testing::ValuesIn (badCases ()),
                          [] (const testing::TestParamInfo<BadCase>& info) { return std::string (info.param.label); });

TEST (BadDescriptionLimits, NestingJustInsideTheLimitStillBuilds)
{
    // Root, template and 62 views make 64 elements inside each other.
    UIDescription description;
    // The same builder past the limit, nested(200), fails with XMLSyntax in the table.
    ASSERT_TRUE (description.parseText (nested (62))) << description.getLastErrorMessage ();
    EXPECT_TRUE (owned (description.createView ("view", nullptr)));
}

// The unknown class comes after the views that ask for sub-controllers a and b, so the build fails
// inside their scope, and both must be gone afterwards.
TEST (BadDescriptionLimits, AFailureInsideAScopeReleasesItsSubController)
{
    UIDescription description;
    ASSERT_TRUE (description.parseText (inTemplate (
        "<view class=\"CViewContainer\" sub-controller=\"a\"><view class=\"CView\" sub-controller=\"b\"/>"
        "<view class=\"Nope\"/></view>")));
    CountingController controller;
    EXPECT_FALSE (owned (description.createView ("view", &controller)));
    EXPECT_EQ (controller.alive, 0);
    EXPECT_EQ (description.getLastError (), Error::UnknownViewClass);
}

// A good parse is followed by a failed one. The failure drops the earlier color and template as
// well, so createView reports NotParsed.
TEST (BadDescriptionRecovery, AFailedParseLeavesNothingAndAGoodOneWorksAfterwards)
{
    UIDescription description;
    ASSERT_TRUE (description.parseText (wrap ("<colors><color name=\"c\" rgb=\"#102030\"/></colors><template name=\"view\"/>")));
    // "#1" is too short for a color literal, so this parse fails as ColorBadLiteral does.
    EXPECT_FALSE (description.parseText (wrap ("<colors><color name=\"d\" rgb=\"#1\"/></colors>")));
    CColor color;
    EXPECT_FALSE (description.getColor ("c", color)) << "a failed parse must not keep the old content";
    EXPECT_FALSE (owned (description.createView ("view", nullptr)));
    EXPECT_EQ (description.getLastError (), Error::NotParsed);

    // A new good parse makes the description usable again, and asking for a null template name
    // gives UnknownTemplate.
    ASSERT_TRUE (description.parseText (wrap ("<template name=\"view\" size=\"5, 5\"/>")));
    EXPECT_TRUE (owned (description.createView ("view", nullptr)));
    EXPECT_FALSE (owned (description.createView (nullptr, nullptr)));
    EXPECT_EQ (description.getLastError (), Error::UnknownTemplate);
}

} // namespace

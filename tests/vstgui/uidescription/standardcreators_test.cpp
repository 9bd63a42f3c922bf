// The standard creators: every attribute the editor relies on applied from text and read back as
// the same text, control-tag resolution, style flags that must not overwrite each other, and
// texts that do not parse leaving the view alone.

#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/uidescription/uidescription.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

// Drives the view factory through a description that provides one font, two colours and one
// control tag, which the attribute tables below refer to by name. CreatorFixture::make builds a
// view of a given class from a single attribute, and readBack asks the factory for that
// attribute's text again, so each RoundTrip row is one apply-then-read cycle. The remaining tests
// check control-tag resolution and that style attributes handled by different creators combine on
// one view. They also check that unparsable values leave defaults in place and that a creator
// refuses a view of an unrelated class.
const char* const kResources = R"(<vstgui-ui-description version="1">
  <fonts><font name="label" font-name="DejaVu Sans" size="11" bold="true"/></fonts>
  <colors><color name="panel" rgba="#202428ff"/><color name="accent" rgb="#ffaa00"/></colors>
  <control-tags><control-tag name="Gain" tag="7"/></control-tags>
</vstgui-ui-description>)";

class CreatorFixture : public testing::Test
{
protected:
    void SetUp () override { ASSERT_TRUE (description.parseText (kResources)) << description.getLastErrorMessage (); }

    // Only class and one attribute are set, so every other attribute keeps whatever default the
    // creator gives. owned takes over the reference createView returns, so the SharedPointer
    // releases the view when the test ends.
    SharedPointer<CView> make (const std::string& className, const std::string& name, const std::string& text)
    {
        UIAttributes attributes;
        attributes.setAttribute ("class", className);
        attributes.setAttribute (name, text);
        return owned (description.getViewFactory ().createView (attributes, &description));
    }

    std::string readBack (CView* view, const std::string& name)
    {
        // Seeded with a marker no row expects, so an attribute the factory does not report fails
        // the comparison instead of matching an empty string.
        std::string text = "<none>";
        description.getViewFactory ().getAttributeValue (view, name, text, &description);
        return text;
    }

    UIDescription description;
};

// One apply-then-read row. className picks the creator, and readBack is set only where the factory
// writes back different text from what was applied.
struct RoundTrip
{
    const char* className;
    const char* attribute;
    const char* text;
    const char* readBack; ///< nullptr: the same as text
};

class AttributeRoundTrip : public CreatorFixture, public testing::WithParamInterface<RoundTrip>
{
};

TEST_P (AttributeRoundTrip, ReadsBackWhatWasApplied)
{
    const auto& c = GetParam ();
    auto view = make (c.className, c.attribute, c.text);
    ASSERT_TRUE (view) << c.className;
    EXPECT_EQ (readBack (view, c.attribute), c.readBack ? c.readBack : c.text) << c.className << " " << c.attribute;
}

// A literal colour equal to a named colour reads back as the name: #FFAA00 becomes accent.
// #11223344 matches no name and stays as written.
INSTANTIATE_TEST_SUITE_P (
    View, AttributeRoundTrip,
    testing::Values (RoundTrip {"CView", "origin", "10, 20", nullptr}, RoundTrip {"CView", "size", "30, 40", nullptr},
                     RoundTrip {"CView", "transparent", "true", nullptr},
                     RoundTrip {"CView", "mouse-enabled", "false", nullptr},
                     RoundTrip {"CView", "wants-focus", "true", nullptr}, RoundTrip {"CView", "opacity", "0.5", nullptr},
                     RoundTrip {"CView", "tooltip", "Band gain", nullptr},
                     RoundTrip {"CViewContainer", "background-color", "panel", nullptr},
                     RoundTrip {"CViewContainer", "background-color", "#11223344", nullptr},
                     RoundTrip {"CViewContainer", "background-color", "#FFAA00", "accent"}));

// control-tag reads back the name when one was applied and the number otherwise. wheel-inc-value
// comes back rounded: 0.0123456 reads back as 0.012346.
INSTANTIATE_TEST_SUITE_P (
    Control, AttributeRoundTrip,
    testing::Values (RoundTrip {"CTextEdit", "control-tag", "Gain", nullptr},
                     RoundTrip {"CTextEdit", "control-tag", "12", nullptr},
                     RoundTrip {"CTextEdit", "default-value", "0.25", nullptr},
                     RoundTrip {"CTextEdit", "min-value", "-1", nullptr},
                     RoundTrip {"CTextEdit", "max-value", "2", nullptr},
                     RoundTrip {"CTextEdit", "wheel-inc-value", "0.0123456", "0.012346"}));

// text-alignment accepts middle but writes center. font accepts a description font name or a "~ "
// built-in name and reads back the same form.
INSTANTIATE_TEST_SUITE_P (
    TextViews, AttributeRoundTrip,
    testing::Values (RoundTrip {"CParamDisplay", "font", "label", nullptr},
                     RoundTrip {"CParamDisplay", "font", "~ NormalFontSmall", nullptr},
                     RoundTrip {"CParamDisplay", "font-color", "accent", nullptr},
                     RoundTrip {"CParamDisplay", "back-color", "#01020304", nullptr},
                     RoundTrip {"CParamDisplay", "frame-color", "panel", nullptr},
                     RoundTrip {"CParamDisplay", "text-alignment", "left", nullptr},
                     RoundTrip {"CParamDisplay", "text-alignment", "right", nullptr},
                     RoundTrip {"CParamDisplay", "text-alignment", "middle", "center"},
                     RoundTrip {"CParamDisplay", "text-inset", "2, 3", nullptr},
                     RoundTrip {"CParamDisplay", "value-precision", "3", nullptr},
                     RoundTrip {"CParamDisplay", "round-rect-radius", "4.5", nullptr},
                     RoundTrip {"CParamDisplay", "frame-width", "2", nullptr},
                     RoundTrip {"CParamDisplay", "style-no-frame", "true", nullptr},
                     RoundTrip {"CParamDisplay", "style-round-rect", "true", nullptr},
                     RoundTrip {"CParamDisplay", "font-antialias", "false", nullptr},
                     RoundTrip {"CTextLabel", "title", "Hz", nullptr},
                     RoundTrip {"CTextLabel", "truncate-mode", "head", nullptr},
                     RoundTrip {"CTextEdit", "style-doubleclick", "true", nullptr},
                     RoundTrip {"CTextEdit", "immediate-text-change", "true", nullptr},
                     RoundTrip {"CTextEdit", "placeholder-title", "type a value", nullptr},
                     RoundTrip {"COptionMenu", "font-color", "#10101010", nullptr}));

// Buttons take the same control and colour attributes, and on-color and boxfill-color read back as
// description names, just as the text views' colours do.
INSTANTIATE_TEST_SUITE_P (
    Switches, AttributeRoundTrip,
    testing::Values (RoundTrip {"COnOffButton", "on-color", "accent", nullptr},
                     RoundTrip {"COnOffButton", "control-tag", "Gain", nullptr},
                     RoundTrip {"CCheckBox", "title", "In", nullptr},
                     RoundTrip {"CCheckBox", "draw-crossbox", "true", nullptr},
                     RoundTrip {"CCheckBox", "boxfill-color", "panel", nullptr}));

// The text given as control-tag, and the tag the control must end with; -1 is what unresolved text
// leaves.
struct TagCase
{
    const char* text;
    int32_t tag;
};

class ControlTagResolution : public CreatorFixture, public testing::WithParamInterface<TagCase>
{
};

TEST_P (ControlTagResolution, NameThenLeadingIntegerElseNone)
{
    auto view = make ("CTextEdit", "control-tag", GetParam ().text);
    auto* control = dynamic_cast<CControl*> (view.get ());
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (control->getTag (), GetParam ().tag) << GetParam ().text;
}

// Lookup is by exact, case-sensitive name first, so Gain gives 7 but gain does not. Then a leading
// integer is used even with trailing text, so 12abc gives 12. Empty or non-numeric text leaves -1.
INSTANTIATE_TEST_SUITE_P (Cases, ControlTagResolution,
                          testing::Values (TagCase {"Gain", 7}, TagCase {"12", 12}, TagCase {"12abc", 12},
                                           TagCase {"", -1}, TagCase {"gain", -1}, TagCase {"abc", -1}));

// style-doubleclick is a CTextEdit flag, while the two other style attributes are CParamDisplay
// flags. Both creators write the same style word, so each must add or clear its own bits rather
// than replace the word.
TEST_F (CreatorFixture, StyleFlagsOfDifferentCreatorsAddUp)
{
    UIAttributes attributes;
    attributes.setAttribute ("class", "CTextEdit");
    attributes.setAttribute ("style-doubleclick", "true");
    attributes.setAttribute ("style-no-frame", "true");
    // An explicit false must clear only its own bit and leave the flags set by the other
    // attributes in place.
    attributes.setAttribute ("style-round-rect", "false");
    auto view = owned (description.getViewFactory ().createView (attributes, &description));
    auto* edit = dynamic_cast<CTextEdit*> (view.get ());
    ASSERT_NE (edit, nullptr);
    EXPECT_EQ (edit->getStyle () & CTextEdit::kDoubleClickStyle, CTextEdit::kDoubleClickStyle);
    EXPECT_EQ (edit->getStyle () & CParamDisplay::kNoFrame, CParamDisplay::kNoFrame);
    EXPECT_EQ (edit->getStyle () & CParamDisplay::kRoundRectStyle, 0);
}

TEST_F (CreatorFixture, TextsThatDoNotParseLeaveTheViewAlone)
{
    // A text edit built directly supplies the defaults that each rejected attribute must leave
    // unchanged.
    const CTextEdit reference (CRect (0, 0, 100, 20), nullptr, -1);
    UIAttributes attributes;
    attributes.setAttribute ("class", "CTextEdit");
    for (const char* name : {"font-color", "back-color"})
        attributes.setAttribute (name, "no-such-colour");
    attributes.setAttribute ("value-precision", "three");
    attributes.setAttribute ("font", "no-such-font");
    // "yes" is rejected because a boolean must be exactly true or false.
    attributes.setAttribute ("style-doubleclick", "yes");
    attributes.setAttribute ("max-value", "abc");
    // A one-number origin is rejected and the origin stays at 0, 0. size still applies, which
    // gives 0, 0, 40, 10 below.
    attributes.setAttribute ("origin", "5");
    attributes.setAttribute ("size", "40, 10");
    auto view = owned (description.getViewFactory ().createView (attributes, &description));
    auto* edit = dynamic_cast<CTextEdit*> (view.get ());
    ASSERT_NE (edit, nullptr);
    EXPECT_EQ (edit->getFontColor (), reference.getFontColor ());
    EXPECT_EQ (edit->getBackColor (), reference.getBackColor ());
    EXPECT_EQ (edit->getPrecision (), reference.getPrecision ());
    EXPECT_EQ (edit->getFont (), reference.getFont ());
    EXPECT_EQ (edit->getStyle (), reference.getStyle ());
    EXPECT_EQ (edit->getMax (), reference.getMax ());
    // The other attributes still apply.
    EXPECT_EQ (edit->getViewSize (), CRect (0, 0, 40, 10));
}

TEST_F (CreatorFixture, ApplyRefusesAViewOfAnotherClass)
{
    auto view = owned (new CView (CRect (0, 0, 10, 10)));
    UIAttributes attributes;
    attributes.setAttribute ("title", "x");
    // Each of these creators must return false for a plain CView, while the CView creator accepts
    // it.
    for (const char* name : {"CTextLabel", "CControl", "CViewContainer", "COnOffButton"})
        EXPECT_FALSE (UIViewFactory::getViewCreator (name)->apply (view, attributes, &description)) << name;
    EXPECT_TRUE (UIViewFactory::getViewCreator ("CView")->apply (view, attributes, &description));
}

} // namespace

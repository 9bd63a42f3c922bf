// The view creators "KnobText" and "EQ Curve View": creation, every attribute applied from text
// and read back as text, bad texts skipped, and both views built from a UI description.

#include "views/eqcurveview.h"
#include "views/myknobtext.h"
#include "views/viewcreators.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/uidescription/iuidescription.h"
#include "vstgui/uidescription/uidescription.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewfactory.h"
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace VSTGUI;

namespace {

// A description that knows two named colours and nothing else.
class ColourDescription : public IUIDescription
{
public:
    // Names are looked up by exact, case-sensitive match in this map.
    std::map<std::string, CColor> colours {{"panel", CColor (18, 52, 86, 255)}, {"accent", CColor (255, 0, 0, 128)}};

    CBitmap* getBitmap (UTF8StringPtr) const override { return nullptr; }
    CFontRef getFont (UTF8StringPtr) const override { return nullptr; }
    // Names are tried before literals, so "accent" and "#ff000080" both resolve to the same
    // colour.
    bool getColor (UTF8StringPtr name, CColor& color) const override
    {
        auto it = colours.find (name);
        if (it != colours.end ())
        {
            color = it->second;
            return true;
        }
        return parseLiteral (name, color);
    }
    int32_t getTagForName (UTF8StringPtr) const override { return -1; }
    IControlListener* getControlListener (UTF8StringPtr) const override { return nullptr; }
    IController* getController () const override { return nullptr; }
    // Reverse lookup used when a colour is read back as text: the first name in map order whose
    // colour is equal wins, which is why a literal equal to a named colour reads back as that
    // name.
    UTF8StringPtr lookupColorName (const CColor& color) const override
    {
        for (const auto& [name, c] : colours)
            if (c == color)
                return name.c_str ();
        return nullptr;
    }
    UTF8StringPtr lookupFontName (const CFontRef) const override { return nullptr; }
    UTF8StringPtr lookupBitmapName (const CBitmap*) const override { return nullptr; }
    UTF8StringPtr lookupControlTagName (const int32_t) const override { return nullptr; }

private:
    // The literal is accepted only as '#' followed by exactly 6 or 8 hex digits; six digits get
    // alpha 255, so "#A0B0C0" gives (160, 176, 192, 255). "#12345", "#1234567890", "ff0000" and
    // "#gg0000" are all refused.
    static bool parseLiteral (const std::string& text, CColor& color)
    {
        if ((text.size () != 7 && text.size () != 9) || text[0] != '#')
            return false;
        for (size_t i = 1; i < text.size (); ++i)
            if (!isxdigit (static_cast<unsigned char> (text[i])))
                return false;
        // Reads the two hex digits starting at index i; the channels start at 1, 3, 5 and 7.
        auto channel = [&] (size_t i) { return static_cast<uint8_t> (std::stoi (text.substr (i, 2), nullptr, 16)); };
        color = CColor (channel (1), channel (3), channel (5), text.size () == 9 ? channel (7) : 255);
        return true;
    }
};

struct CreatorFixture : ::testing::Test
{
    // Runs once before any fixture of the suite is built, which matters because the creator
    // references below are taken from the factory in member initialisers and dereferenced there.
    static void SetUpTestSuite () { registerVelmoraViewCreators (); }

    const IViewCreator& knobCreator = *UIViewFactory::getViewCreator ("KnobText");
    const IViewCreator& curveCreator = *UIViewFactory::getViewCreator ("EQ Curve View");
    ColourDescription description;
    // Fresh views per test carry the constructors' defaults, so every apply and read-back starts
    // from known values.
    SharedPointer<MyKnobText> knob = makeOwned<MyKnobText> (CRect (0, 0, 100, 20), nullptr, -1, nullptr, nullptr);
    SharedPointer<EQCurveView> curve = makeOwned<EQCurveView> (CRect (0, 0, 100, 20), nullptr, -1, nullptr);

    static UIAttributes one (const std::string& name, const std::string& value)
    {
        UIAttributes a;
        a.setAttribute (name, value);
        return a;
    }
    // The text is pre-filled with "untouched", so a getter that reports success without writing
    // shows up in the comparison.
    std::string readBack (const IViewCreator& creator, CView* view, const std::string& name)
    {
        std::string text = "untouched";
        EXPECT_TRUE (creator.getAttributeValue (view, name, text, &description)) << name;
        return text;
    }
};

// Each creator's view name and display name equal the registered name, and the base names place
// the knob text under CTextEdit and the curve view under CControl.
TEST (ViewCreatorRegistry, BothCreatorsAreRegisteredByName)
{
    registerVelmoraViewCreators ();
    const struct
    {
        const char* name;
        const char* base;
    } cases[] = {{"KnobText", "CTextEdit"}, {"EQ Curve View", "CControl"}};
    for (const auto& c : cases)
    {
        const IViewCreator* creator = UIViewFactory::getViewCreator (c.name);
        ASSERT_NE (creator, nullptr) << c.name;
        EXPECT_STREQ (creator->getViewName (), c.name);
        EXPECT_STREQ (creator->getBaseViewName (), c.base);
        EXPECT_STREQ (creator->getDisplayName (), c.name);
        double lo = 0, hi = 0;
        // Neither creator reports a value range, including for an attribute it owns.
        EXPECT_FALSE (creator->getAttributeValueRange ("min-plain", lo, hi));
    }
}

// create ignores the attributes it is given: both views come back 100 × 20 at the origin with tag
// −1, and the knob keeps min-plain 20 although "5" was passed.
TEST_F (CreatorFixture, CreateGivesTheConstructorDefaults)
{
    UIAttributes ignored = one ("min-plain", "5");
    auto k = owned (knobCreator.create (ignored, &description));
    auto* kt = dynamic_cast<MyKnobText*> (k.get ());
    ASSERT_NE (kt, nullptr);
    EXPECT_EQ (kt->getViewSize (), CRect (0, 0, 100, 20));
    EXPECT_EQ (kt->getTag (), -1);
    EXPECT_EQ (kt->getListener (), nullptr);
    EXPECT_EQ (kt->getMinPlain (), 20.f) << "create applies nothing";

    auto c = owned (curveCreator.create (ignored, &description));
    auto* cv = dynamic_cast<EQCurveView*> (c.get ());
    ASSERT_NE (cv, nullptr);
    EXPECT_EQ (cv->getViewSize (), CRect (0, 0, 100, 20));
    EXPECT_EQ (cv->getTag (), -1);
}

// Each case applies one attribute, then checks the stored value and the text read back. Angles are
// written in degrees and stored as float radians computed with π rounded to float: 135 becomes
// 2.3561945. Read-back converts back to degrees and rounds, so "300.123456" comes back as "300.12"
// and "1234567" as "1.23457e+06".
TEST_F (CreatorFixture, KnobTextAttributesReadBackAsWritten)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* readBack;
        double (*value) (const MyKnobText&);
        double expected;
    } cases[] = {
        {"angle-start", "135", "135", [] (const MyKnobText& k) { return double (k.getStartAngle ()); }, 2.3561945f},
        {"angle-range", "270", "270", [] (const MyKnobText& k) { return double (k.getRangeAngle ()); }, 4.712389f},
        {"angle-start", "-45", "-45", [] (const MyKnobText& k) { return double (k.getStartAngle ()); },
         static_cast<float> (-45. * 3.1415927410125732 / 180.)},
        {"angle-start", "300.123456", "300.12", [] (const MyKnobText& k) { return double (k.getStartAngle ()); },
         static_cast<float> (300.123456 * 3.1415927410125732 / 180.)},
        {"value-inset", "3.25", "3.25", [] (const MyKnobText& k) { return k.getInsetValue (); }, 3.25},
        {"zoom-factor", "2", "2", [] (const MyKnobText& k) { return double (k.getZoomFactor ()); }, 2.},
        {"min-plain", "0.1", "0.1", [] (const MyKnobText& k) { return double (k.getMinPlain ()); }, 0.1f},
        {"max-plain", "1234567", "1.23457e+06", [] (const MyKnobText& k) { return double (k.getMaxPlain ()); },
         1234567.},
        {"max-plain", "41000", "41000", [] (const MyKnobText& k) { return double (k.getMaxPlain ()); }, 41000.},
    };
    for (const auto& c : cases)
    {
        // apply reports success for a view of its own class whatever the attribute texts hold.
        EXPECT_TRUE (knobCreator.apply (knob, one (c.name, c.text), &description));
        EXPECT_EQ (c.value (*knob), c.expected) << c.name << " " << c.text;
        EXPECT_EQ (readBack (knobCreator, knob, c.name), c.readBack) << c.name << " " << c.text;
    }
}

// A text that does not parse as a number leaves the current setting, so read-back shows the
// constructor's value; "1e", "--1" and "x2" are refused as wholes, not read up to the first bad
// character.
TEST_F (CreatorFixture, KnobTextSkipsTextsThatDoNotParse)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* readBack; ///< the constructor's value
    } cases[] = {
        {"angle-start", "abc", "135"}, {"angle-range", "", "270"},  {"zoom-factor", "x2", "1.5"},
        {"min-plain", "twenty", "20"}, {"max-plain", "1e", "22000"}, {"value-inset", "--1", "0"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (knobCreator.apply (knob, one (c.name, c.text), &description));
        EXPECT_EQ (readBack (knobCreator, knob, c.name), c.readBack) << c.name << " " << c.text;
    }
}

// Only the exact lowercase texts "true" and "false" change the flag; "True", "1", "yes" and the
// empty text leave the previous value, which read-back shows as "true" or "false".
TEST_F (CreatorFixture, LogScaleTakesOnlyTrueAndFalse)
{
    const struct
    {
        const char* text;
        int32_t before, after;
    } cases[] = {
        {"true", 0, 1}, {"false", 1, 0}, {"True", 0, 0}, {"1", 0, 0}, {"yes", 1, 1}, {"", 1, 1},
    };
    for (const auto& c : cases)
    {
        knob->setLogScale (c.before);
        EXPECT_TRUE (knobCreator.apply (knob, one ("Log-Scale", c.text), &description));
        EXPECT_EQ (knob->logScale, c.after) << '"' << c.text << '"';
        EXPECT_EQ (readBack (knobCreator, knob, "Log-Scale"), c.after ? "true" : "false");
    }
}

// An empty attribute set changes nothing; the defaults read back in degrees (135, 270) and with
// the fewest digits needed ("1.5", "22000").
TEST_F (CreatorFixture, UntouchedKnobTextReadsBackItsDefaults)
{
    EXPECT_TRUE (knobCreator.apply (knob, UIAttributes (), &description));
    const std::pair<const char*, const char*> defaults[] = {
        {"angle-start", "135"}, {"angle-range", "270"}, {"value-inset", "0"}, {"zoom-factor", "1.5"},
        {"min-plain", "20"},    {"max-plain", "22000"}, {"Log-Scale", "false"},
    };
    for (const auto& [name, text] : defaults)
        EXPECT_EQ (readBack (knobCreator, knob, name), text) << name;
}

TEST_F (CreatorFixture, AttributeNamesAndTypes)
{
    IViewCreator::StringList names {"first"};
    // Names are appended after what the list already holds, in a fixed order.
    EXPECT_TRUE (knobCreator.getAttributeNames (names));
    EXPECT_EQ (names, (IViewCreator::StringList {"first", "angle-start", "angle-range", "value-inset", "zoom-factor",
                                                  "min-plain", "max-plain", "Log-Scale"}));
    names = {"first"};
    EXPECT_TRUE (curveCreator.getAttributeNames (names));
    EXPECT_EQ (names, (IViewCreator::StringList {"first", "back-color", "border-color", "line-color",
                                                  "FFT-line-color", "FFT-fill-color"}));

    // Attribute names are case-sensitive ("log-scale" and "fft-fill-color" are unknown), and each
    // creator knows only its own attributes.
    const struct
    {
        const IViewCreator& creator;
        const char* name;
        IViewCreator::AttrType type;
    } cases[] = {
        {knobCreator, "angle-start", IViewCreator::kFloatType}, {knobCreator, "max-plain", IViewCreator::kFloatType},
        {knobCreator, "Log-Scale", IViewCreator::kBooleanType}, {knobCreator, "log-scale", IViewCreator::kUnknownType},
        {knobCreator, "back-color", IViewCreator::kUnknownType}, {curveCreator, "back-color", IViewCreator::kColorType},
        {curveCreator, "FFT-fill-color", IViewCreator::kColorType},
        {curveCreator, "fft-fill-color", IViewCreator::kUnknownType},
        {curveCreator, "min-plain", IViewCreator::kUnknownType},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.creator.getAttributeType (c.name), c.type) << c.name;
}

// Both apply and getAttributeValue return false for a null view, a view of the other class or an
// unknown name. Nothing is written to the view or to the text; the curve keeps its opaque white
// background and the knob its min-plain of 20.
TEST_F (CreatorFixture, CreatorsRefuseViewsOfAnotherClass)
{
    UIAttributes knobAttributes = one ("min-plain", "5");
    UIAttributes curveAttributes = one ("back-color", "#00000000");
    EXPECT_FALSE (knobCreator.apply (curve, knobAttributes, &description));
    EXPECT_FALSE (curveCreator.apply (knob, curveAttributes, &description));
    EXPECT_FALSE (knobCreator.apply (nullptr, knobAttributes, &description));
    EXPECT_FALSE (curveCreator.apply (nullptr, curveAttributes, &description));
    EXPECT_EQ (curve->backColor, CColor (255, 255, 255, 255));
    EXPECT_EQ (knob->getMinPlain (), 20.f);

    std::string text = "untouched";
    EXPECT_FALSE (knobCreator.getAttributeValue (curve, "min-plain", text, &description));
    EXPECT_FALSE (curveCreator.getAttributeValue (knob, "back-color", text, &description));
    EXPECT_FALSE (knobCreator.getAttributeValue (knob, "no-such-attribute", text, &description));
    EXPECT_FALSE (curveCreator.getAttributeValue (curve, "min-plain", text, &description));
    EXPECT_EQ (text, "untouched");
}

TEST_F (CreatorFixture, CurveColoursFromLiteralsNamesAndEmptyText)
{
    // Read-back prefers a description name when the colour matches one. Otherwise it writes
    // lowercase eight-digit hex including alpha, so "#A0B0C0" reads back as "#a0b0c0ff". The empty
    // text is expected to give white with alpha 0.
    const struct
    {
        const char* name;
        const char* text;
        CColor EQCurveView::*member;
        CColor expected;
        const char* readBack;
    } cases[] = {
        {"line-color", "#ff000080", &EQCurveView::lineColor, CColor (255, 0, 0, 128), "accent"},
        {"line-color", "#0a0b0c0d", &EQCurveView::lineColor, CColor (10, 11, 12, 13), "#0a0b0c0d"},
        {"back-color", "#A0B0C0", &EQCurveView::backColor, CColor (160, 176, 192, 255), "#a0b0c0ff"},
        {"back-color", "", &EQCurveView::backColor, CColor (255, 255, 255, 0), "#ffffff00"},
        {"border-color", "panel", &EQCurveView::borderColor, CColor (18, 52, 86, 255), "panel"},
        {"FFT-line-color", "#01020304", &EQCurveView::fftLineColor, CColor (1, 2, 3, 4), "#01020304"},
        {"FFT-fill-color", "#203040", &EQCurveView::fftFillColor, CColor (32, 48, 64, 255), "#203040ff"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (curveCreator.apply (curve, one (c.name, c.text), &description));
        // The pointer to member picks which of the curve's colour fields this case checks.
        EXPECT_EQ ((*curve).*c.member, c.expected) << c.name << " " << c.text;
        EXPECT_EQ (readBack (curveCreator, curve, c.name), c.readBack) << c.name << " " << c.text;
    }
}

// Texts that neither a name nor a literal resolves leave the colour as it was, while apply still
// returns true.
TEST_F (CreatorFixture, UnresolvedColoursLeaveTheViewAlone)
{
    curve->setBorderColor (CColor (1, 2, 3, 4));
    for (const char* text : {"nosuchcolour", "#12345", "#1234567890", "ff0000", "#gg0000"})
    {
        EXPECT_TRUE (curveCreator.apply (curve, one ("border-color", text), &description));
        EXPECT_EQ (curve->borderColor, CColor (1, 2, 3, 4)) << text;
    }
    // One bad colour does not stop the others.
    UIAttributes mixed;
    mixed.setAttribute ("back-color", "bogus");
    mixed.setAttribute ("line-color", "#00ff00");
    EXPECT_TRUE (curveCreator.apply (curve, mixed, &description));
    // The bogus background leaves the constructor's opaque white, while the valid line colour in
    // the same set is applied.
    EXPECT_EQ (curve->backColor, CColor (255, 255, 255, 255));
    EXPECT_EQ (curve->lineColor, CColor (0, 255, 0, 255));
}

TEST_F (CreatorFixture, FactoryBuildsAKnobTextWithItsOwnAttributesFirst)
{
    // The title is the base text label's attribute: it is mapped with the plain range and scale
    // of the same element, which the knob text's own creator applied before.
    UIAttributes a;
    a.setAttribute ("class", "KnobText");
    a.setAttribute ("origin", "10, 20");
    a.setAttribute ("size", "60, 18");
    a.setAttribute ("min-plain", "20");
    a.setAttribute ("max-plain", "41000");
    a.setAttribute ("Log-Scale", "true");
    a.setAttribute ("title", "1000");
    a.setAttribute ("style-doubleclick", "true");
    a.setAttribute ("wheel-inc-value", "0.05");
    UIViewFactory factory;
    auto view = owned (factory.createView (a, &description));
    auto* k = dynamic_cast<MyKnobText*> (view.get ());
    ASSERT_NE (k, nullptr);
    EXPECT_EQ (k->getViewSize (), CRect (10, 20, 70, 38));
    // Log mapping with the element's own range: ln(1000/20) / ln(41000/20) = ln 50 / ln 2050 ≈
    // 0.513. A linear mapping, or the default 20…22000 range, would give a different value.
    EXPECT_FLOAT_EQ (k->getValue (), std::log (1000.f / 20.f) / std::log (41000.f / 20.f));
    EXPECT_NE (k->getStyle () & CTextEdit::kDoubleClickStyle, 0);
    EXPECT_FLOAT_EQ (k->getWheelInc (), 0.05f);

    std::string text;
    // The factory reaches the knob creator's attributes through the class chain; angle-start was
    // not given, so it reads back the default 135.
    for (const auto& [name, expected] : std::map<std::string, std::string> {
             {"min-plain", "20"}, {"max-plain", "41000"}, {"Log-Scale", "true"}, {"angle-start", "135"}})
    {
        ASSERT_TRUE (factory.getAttributeValue (k, name, text, &description)) << name;
        EXPECT_EQ (text, expected) << name;
    }
}

TEST_F (CreatorFixture, FactoryBuildsACurveViewWithItsColours)
{
    UIAttributes a;
    a.setAttribute ("class", "EQ Curve View");
    a.setAttribute ("origin", "0, 0");
    a.setAttribute ("size", "400, 200");
    a.setAttribute ("back-color", "panel");
    a.setAttribute ("border-color", "#808080ff");
    a.setAttribute ("line-color", "accent");
    a.setAttribute ("FFT-line-color", "#40a0ff");
    a.setAttribute ("FFT-fill-color", "#204060");
    UIViewFactory factory;
    auto view = owned (factory.createView (a, &description));
    auto* c = dynamic_cast<EQCurveView*> (view.get ());
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getViewSize (), CRect (0, 0, 400, 200));
    // Named colours read back as their names; six-digit literals gain "ff" for the alpha.
    const std::pair<const char*, const char*> readBacks[] = {
        {"back-color", "panel"},           {"border-color", "#808080ff"},     {"line-color", "accent"},
        {"FFT-line-color", "#40a0ffff"}, {"FFT-fill-color", "#204060ff"},
    };
    std::string text;
    for (const auto& [name, expected] : readBacks)
    {
        ASSERT_TRUE (factory.getAttributeValue (c, name, text, &description)) << name;
        EXPECT_EQ (text, expected) << name;
    }
}

} // namespace

namespace {

// Both views in one template, every attribute of theirs given, and the base views' attributes
// that the editor relies on.
const char* const kBothViews = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="panel" rgba="#1b1f24ff"/>
    <color name="curve" rgba="#ffb000ff"/>
  </colors>
  <control-tags>
    <control-tag name="Band1_Hz" tag="9"/>
  </control-tags>
  <template name="view" size="500, 300" class="CViewContainer">
    <view class="EQ Curve View" origin="10, 10" size="480, 200" back-color="panel" border-color="#8a9199ff"
          line-color="curve" FFT-line-color="#5abef0" FFT-fill-color="#1e6ea0cc"/>
    <view class="KnobText" origin="10, 230" size="60, 18" control-tag="Band1_Hz" angle-start="120"
          angle-range="300" value-inset="2.5" zoom-factor="3" min-plain="20" max-plain="41000"
          Log-Scale="true" style-doubleclick="true" wheel-inc-value="0.05" title="1000"/>
  </template>
</vstgui-ui-description>
)";

// Here a real UIDescription parses the XML and resolves the colours and tag names declared in it,
// unlike ColourDescription above.
struct DescriptionFixture : ::testing::Test
{
    static void SetUpTestSuite () { registerVelmoraViewCreators (); }

    UIDescription description;

    // Reads back through the description's own factory, so colours matching a declared name come
    // back as that name.
    std::string readBack (CView* view, const std::string& name)
    {
        std::string text;
        EXPECT_TRUE (description.getViewFactory ().getAttributeValue (view, name, text, &description)) << name;
        return text;
    }
};

TEST_F (DescriptionFixture, BothViewsLoadIntoAFrame)
{
    // The error message is printed only when parsing fails, to show where the XML was refused.
    ASSERT_TRUE (description.parseText (kBothViews)) << description.getLastErrorMessage ();
    auto root = owned (description.createView ("view", nullptr));
    ASSERT_NE (root, nullptr) << description.getLastErrorMessage ();

    auto frame = owned (new CFrame (CRect (0, 0, 500, 300), nullptr));
    ASSERT_TRUE (frame->addView (root.get ()));
    root->remember (); // the frame took over one reference

    auto* container = root->asViewContainer ();
    ASSERT_NE (container, nullptr);
    // Children appear in document order: the curve view first, then the knob text.
    ASSERT_EQ (container->getNbViews (), 2u);
    auto* curve = dynamic_cast<EQCurveView*> (container->getView (0));
    auto* knob = dynamic_cast<MyKnobText*> (container->getView (1));
    ASSERT_NE (curve, nullptr);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (curve->getFrame (), frame.get ());
    EXPECT_EQ (knob->getFrame (), frame.get ());

    // Every own attribute reads back as written (colours by name where the description has one).
    const std::pair<const char*, const char*> curveAttributes[] = {
        {"back-color", "panel"},           {"border-color", "#8a9199ff"},   {"line-color", "curve"},
        {"FFT-line-color", "#5abef0ff"}, {"FFT-fill-color", "#1e6ea0cc"},
    };
    for (const auto& [name, text] : curveAttributes)
        EXPECT_EQ (readBack (curve, name), text) << name;
    // The angles read back in the degrees that were written, not in the radians stored.
    const std::pair<const char*, const char*> knobAttributes[] = {
        {"angle-start", "120"}, {"angle-range", "300"}, {"value-inset", "2.5"}, {"zoom-factor", "3"},
        {"min-plain", "20"},    {"max-plain", "41000"}, {"Log-Scale", "true"},
    };
    for (const auto& [name, text] : knobAttributes)
        EXPECT_EQ (readBack (knob, name), text) << name;

    // The base views' attributes reached the same views, after the own ones.
    EXPECT_EQ (curve->getViewSize (), CRect (10, 10, 490, 210));
    // Origin (10, 230) plus size (60, 18) gives the rectangle (10, 230, 70, 248); the tag 9 comes
    // from the name "Band1_Hz" in the control-tags.
    EXPECT_EQ (knob->getViewSize (), CRect (10, 230, 70, 248));
    EXPECT_EQ (knob->getTag (), 9);
    EXPECT_NE (knob->getStyle () & CTextEdit::kDoubleClickStyle, 0);
    EXPECT_FLOAT_EQ (knob->getWheelInc (), 0.05f);
    EXPECT_FLOAT_EQ (knob->getValue (), std::log (1000.f / 20.f) / std::log (41000.f / 20.f));
    // Once the curve view sits in a frame, it is expected to ask for idle calls.
    EXPECT_TRUE (curve->wantsIdle ());
    // The frame is closed while root and frame are still held, so the views are removed before the
    // owned pointers release them.
    frame->close ();
}

// Each replacement corrupts one attribute in the XML; parsing and view creation must still
// succeed.
TEST_F (DescriptionFixture, BadOwnAttributesAreSkippedNotFatal)
{
    std::string text = kBothViews;
    auto replace = [&] (const std::string& from, const std::string& to) {
        const auto at = text.find (from);
        ASSERT_NE (at, std::string::npos) << from;
        text.replace (at, from.size (), to);
    };
    replace ("angle-start=\"120\"", "angle-start=\"abc\"");
    replace ("Log-Scale=\"true\"", "Log-Scale=\"yes\"");
    replace ("line-color=\"curve\"", "line-color=\"no such colour\"");
    ASSERT_TRUE (description.parseText (text)) << description.getLastErrorMessage ();
    auto root = owned (description.createView ("view", nullptr));
    ASSERT_NE (root, nullptr) << description.getLastErrorMessage ();
    auto* container = root->asViewContainer ();
    ASSERT_NE (container, nullptr);
    auto* curve = dynamic_cast<EQCurveView*> (container->getView (0));
    auto* knob = dynamic_cast<MyKnobText*> (container->getView (1));
    ASSERT_TRUE (curve && knob);
    // The unreadable angle leaves the default 135, and "yes" leaves the log flag at false. The
    // neighbouring angle-range is still applied as 300.
    EXPECT_EQ (readBack (knob, "angle-start"), "135");
    EXPECT_EQ (readBack (knob, "Log-Scale"), "false");
    EXPECT_EQ (readBack (knob, "angle-range"), "300");
    // The unresolved line colour leaves the curve's constructor value, opaque black, while the
    // background still resolves to "panel".
    EXPECT_EQ (curve->lineColor, CColor (0, 0, 0, 255));
    EXPECT_EQ (readBack (curve, "back-color"), "panel");
}

} // namespace

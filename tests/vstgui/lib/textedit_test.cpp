// The text edit's inline text field: it opens with the whole text selected, typing replaces the
// selection, the caret keys collapse, move or (with Shift) extend it, Return commits, Escape
// discards, the loss of focus commits, and the string-to-value and value-to-string functions.

#include "testsupport.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/ctextedit.h"
#include <cstdlib>
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

namespace {
// Each test gets a frame opened on a recording platform frame, so every opening and closing of the
// inline field lands in platform's counters. edit carries the listener, tag 5 and the text "1.00".
// other has no listener and serves only as a second focus target.
struct TextEditInFrame : ::testing::Test
{
    TextEditInFrame ()
    {
        frame = owned (new CFrame (CRect (0, 0, 200, 100), nullptr));
        frame->open (&platform);
        edit = new CTextEdit (CRect (10, 10, 110, 30), &listener, 5, "1.00");
        other = new CTextEdit (CRect (10, 50, 110, 70), nullptr, 6, "x");
        frame->addView (edit);
        frame->addView (other);
    }

    // Sends one character event per byte through the frame and requires each one to be consumed.
    // It cannot send a character that needs more than one byte, so the multi-byte test builds its
    // event by hand.
    void type (const char* text)
    {
        for (const char* c = text; *c; ++c)
        {
            auto e = typed (static_cast<char32_t> (*c));
            frame->platformOnEvent (e);
            EXPECT_TRUE (e.consumed);
        }
    }
    void press (VirtualKey key, Modifiers modifiers = {})
    {
        auto e = keyDown (key);
        e.modifiers = modifiers;
        frame->platformOnEvent (e);
    }
    // Reads the open field's text, not the committed text from getText. It dereferences the field
    // pointer, so it may only be called while the field is open.
    std::string fieldText () const { return edit->getPlatformTextEdit ()->getText ().getString (); }

    // platform and listener are declared before frame, so they are destroyed after it and the
    // frame never points at a dead platform frame or listener.
    RecordingPlatformFrame platform;
    RecordingListener listener;
    SharedPointer<CFrame> frame;
    CTextEdit* edit;
    CTextEdit* other;
};
} // namespace

// The whole "1.00" is selected, so the selection runs from 0 to 4 with the caret at its end. The
// window is told once, with the edit's own rectangle.
TEST_F (TextEditInFrame, TakeFocusOpensTheFieldWithTheWholeTextSelectedAndTellsTheWindow)
{
    edit->takeFocus ();
    ASSERT_NE (edit->getPlatformTextEdit (), nullptr);
    EXPECT_EQ (frame->getFocusView (), edit);
    EXPECT_EQ (fieldText (), "1.00");
    const InlineTextEdit& field = *edit->getPlatformTextEdit ();
    EXPECT_EQ (field.getSelectionStart (), 0u);
    EXPECT_EQ (field.getSelectionEnd (), 4u);
    EXPECT_EQ (field.getCaret (), 4u);
    ASSERT_EQ (platform.openedAt.size (), 1u);
    EXPECT_EQ (platform.openedAt[0], CRect (10, 10, 110, 30));
}

TEST_F (TextEditInFrame, TypingReplacesTheSelectionAndCaretKeysWorkAsOnTheDesktop)
{
    const Modifiers shift (ModifierKey::Shift);
    struct Key
    {
        VirtualKey key;
        Modifiers modifiers;
    };
    struct Case
    {
        const char* name;
        std::vector<Key> keysBefore; // after opening on "1.00", all selected
        const char* typedText;
        const char* expected;
        size_t caret;
    };
    // Left row: End puts the caret at 4, two Lefts move it to 2, Delete removes the '0' there
    // giving "1.0", and "5" typed at 2 gives "1.50" with the caret at 3. Shift+End row: Home then
    // Right leaves the caret at 1, Shift+End selects ".00", and "5" replaces it, giving "15" with
    // the caret at 2. In the Back and Delete row, Delete at the end of ".00" removes nothing.
    const Case cases[] = {
        {"typing replaces all", {}, "-6", "-6", 2},
        {"Back removes the selection", {{VirtualKey::Back, {}}}, "250", "250", 3},
        {"Delete removes the selection", {{VirtualKey::Delete, {}}}, "7", "7", 1},
        {"Left collapses to the start", {{VirtualKey::Left, {}}}, "-", "-1.00", 1},
        {"Right collapses to the end", {{VirtualKey::Right, {}}}, "k", "1.00k", 5},
        {"Home collapses to the start", {{VirtualKey::Home, {}}}, "+", "+1.00", 1},
        {"End collapses to the end", {{VirtualKey::End, {}}}, "0", "1.000", 5},
        {"then Left moves one character", {{VirtualKey::End, {}}, {VirtualKey::Left, {}}, {VirtualKey::Left, {}},
                                           {VirtualKey::Delete, {}}}, "5", "1.50", 3},
        {"then Back and Delete take one character", {{VirtualKey::Home, {}}, {VirtualKey::Right, {}},
                                                    {VirtualKey::Back, {}}, {VirtualKey::End, {}},
                                                    {VirtualKey::Delete, {}}}, "k", ".00k", 4},
        {"Shift+Left shrinks the selection", {{VirtualKey::Left, shift}}, "x", "x0", 1},
        {"Shift+Home selects to the start", {{VirtualKey::End, {}}, {VirtualKey::Left, {}},
                                             {VirtualKey::Home, shift}}, "2", "20", 1},
        {"Shift+Right selects a character", {{VirtualKey::Home, {}}, {VirtualKey::Right, shift}}, "3", "3.00", 1},
        {"Shift+End selects to the end", {{VirtualKey::Home, {}}, {VirtualKey::Right, {}},
                                          {VirtualKey::End, shift}}, "5", "15", 2},
    };
    for (const auto& c : cases)
    {
        // Each round reopens the field, because the previous round's Escape closed it; reopening
        // selects all of "1.00" again.
        edit->takeFocus ();
        for (const auto& k : c.keysBefore)
            press (k.key, k.modifiers);
        type (c.typedText);
        EXPECT_EQ (fieldText (), c.expected) << c.name;
        EXPECT_EQ (edit->getPlatformTextEdit ()->getCaret (), c.caret) << c.name;
        // Escape discards the edit, so the committed text stays "1.00" and every case starts from
        // the same text.
        press (VirtualKey::Escape);
        EXPECT_EQ (std::string (edit->getText ()), "1.00") << c.name;
    }
}

// End first collapses the selection, so a "9" that replaces the whole text shows that Control+A
// selected everything again.
TEST_F (TextEditInFrame, ControlASelectsAllAgain)
{
    edit->takeFocus ();
    press (VirtualKey::End);
    auto selectAll = typed (U'a');
    selectAll.modifiers = Modifiers (ModifierKey::Control);
    frame->platformOnEvent (selectAll);
    EXPECT_TRUE (selectAll.consumed);
    type ("9");
    EXPECT_EQ (fieldText (), "9");
    // This local shadows the fixture's other view. Control+C must come back unconsumed and must
    // leave the text alone.
    auto other = typed (U'c');
    other.modifiers = Modifiers (ModifierKey::Control);
    frame->platformOnEvent (other);
    EXPECT_FALSE (other.consumed); // no other shortcut is taken
    EXPECT_EQ (fieldText (), "9");
}

// U+00B5 is one code point that UTF-8 encodes as the two bytes C2 B5, as the expected string
// spells out.
TEST_F (TextEditInFrame, MultiByteCharactersAreTypedAndDeletedWhole)
{
    edit->takeFocus ();
    press (VirtualKey::End);
    auto micro = typed (U'\u00b5');
    frame->platformOnEvent (micro);
    EXPECT_EQ (fieldText (), "1.00\xc2\xb5");
    // Left then Right step over the new character as one unit and leave the caret at the end, so
    // one Back removes both of its bytes.
    press (VirtualKey::Left);
    press (VirtualKey::Right);
    press (VirtualKey::Back);
    EXPECT_EQ (fieldText (), "1.00");
}

// Showing the same text again keeps the select-all from opening. A different text drops the
// selection and puts the caret after its four characters.
TEST_F (TextEditInFrame, TheFieldKeepsItsSelectionWhenTheSameTextIsShownAgain)
{
    edit->takeFocus ();
    edit->setText ("1.00");
    EXPECT_TRUE (edit->getPlatformTextEdit ()->hasSelection ());
    edit->setText ("2.00"); // a new text: the caret at its end
    EXPECT_FALSE (edit->getPlatformTextEdit ()->hasSelection ());
    EXPECT_EQ (edit->getPlatformTextEdit ()->getCaret (), 4u);
}

// End and Back leave "1.0", the typed "5" makes "1.05", and only Return hands the text to the
// control.
TEST_F (TextEditInFrame, ReturnCommitsInsideOneEdit)
{
    edit->takeFocus ();
    press (VirtualKey::End);
    press (VirtualKey::Back);
    type ("5");
    EXPECT_EQ (std::string (edit->getText ()), "1.00"); // nothing committed while typing
    press (VirtualKey::Return);
    EXPECT_EQ (edit->getPlatformTextEdit (), nullptr);
    EXPECT_EQ (frame->getFocusView (), nullptr);
    EXPECT_EQ (std::string (edit->getText ()), "1.05");
    // Each commit logs one begin, one value and one end. The logged value is still 0.000000,
    // because with no string-to-value function set only the text changes.
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "value 0.000000", "end"}));
    EXPECT_EQ (platform.closed, 1);
}

// Neither the discarded edit nor the unchanged commit made with Enter produces a listener call, so
// the log is still empty at the end.
TEST_F (TextEditInFrame, EscapeDiscardsAndAnUnchangedTextCommitsNothing)
{
    edit->takeFocus ();
    type ("99");
    press (VirtualKey::Escape);
    EXPECT_EQ (edit->getPlatformTextEdit (), nullptr);
    EXPECT_EQ (std::string (edit->getText ()), "1.00");

    edit->takeFocus ();
    press (VirtualKey::Enter);
    EXPECT_TRUE (listener.calls.empty ());
}

// Both rounds first reset the text and the log, so each starts from "1.00" and counts only its own
// begin, value and end. The point (150, 90) lies to the right of both edits, which end at x 110.
TEST_F (TextEditInFrame, LosingTheFocusCommits)
{
    for (const char* how : {"other view", "click elsewhere"})
    {
        listener.calls.clear ();
        edit->setText ("1.00");
        edit->takeFocus ();
        press (VirtualKey::End);
        type ("1");
        if (std::string (how) == "other view")
            frame->setFocusView (other);
        else
        {
            CPoint outside (150, 90);
            frame->platformOnMouseDown (outside, kLButton);
        }
        EXPECT_EQ (edit->getPlatformTextEdit (), nullptr) << how;
        EXPECT_EQ (std::string (edit->getText ()), "1.001") << how;
        EXPECT_EQ (listener.calls.size (), 3u) << how;
    }
}

// After focus is given and taken away, a typed key is consumed neither through the frame nor when
// sent straight to the edit, and the text stays "1.00".
TEST_F (TextEditInFrame, ClosedFieldLeavesKeysUnconsumed)
{
    frame->setFocusView (edit);
    frame->setFocusView (nullptr);
    auto e = typed (U'7');
    frame->platformOnEvent (e);
    EXPECT_FALSE (e.consumed);
    edit->onKeyboardEvent (e); // also directly: no field, no reaction
    EXPECT_FALSE (e.consumed);
    EXPECT_EQ (std::string (edit->getText ()), "1.00");
}

// The converter returns false when strtof reads no number and otherwise stores a hundredth of it,
// so "30" becomes 0.3. Precision 1 then turns the value back into the text "0.3".
TEST_F (TextEditInFrame, StringToValueSetsTheValueAndRejectsBadText)
{
    edit->setPrecision (1);
    edit->setStringToValueFunction ([] (UTF8StringPtr txt, float& result, CTextEdit*) {
        char* end = nullptr;
        const float v = std::strtof (txt, &end);
        if (end == txt)
            return false;
        result = v / 100.f;
        return true;
    });
    edit->takeFocus ();
    // The first Back removes the whole selection; the other three meet an empty field.
    for (int i = 0; i < 4; ++i)
        press (VirtualKey::Back);
    type ("30");
    press (VirtualKey::Return);
    EXPECT_FLOAT_EQ (edit->getValue (), 0.3f);
    EXPECT_EQ (std::string (edit->getText ()), "0.3"); // the value's own text, precision 1
    ASSERT_EQ (listener.calls.size (), 3u);
    EXPECT_EQ (listener.calls[1], "value 0.300000");

    edit->takeFocus ();
    for (int i = 0; i < 3; ++i)
        press (VirtualKey::Back);
    // With "abc", strtof stops at once so end equals txt, the converter refuses, and the value and
    // text stay at 0.3.
    type ("abc");
    press (VirtualKey::Return);
    EXPECT_FLOAT_EQ (edit->getValue (), 0.3f);
    EXPECT_EQ (std::string (edit->getText ()), "0.3");
}

// With precision 3, 0.5 shows as "0.500". The custom formatter then maps 0.05 to 0.05 × 20000 =
// 1000, and maps 7, clamped to the maximum of 1, to 20000.
TEST_F (TextEditInFrame, SetValueReplacesTheText)
{
    edit->setPrecision (3);
    edit->setValue (0.5f);
    EXPECT_EQ (std::string (edit->getText ()), "0.500");
    edit->setValueToStringFunction2 ([] (float v, std::string& s, CParamDisplay*) {
        s = std::to_string (static_cast<int> (v * 20000)) + " Hz";
        return true;
    });
    edit->setValue (0.05f);
    EXPECT_EQ (std::string (edit->getText ()), "1000 Hz");
    edit->setValue (7.f); // clamped to the maximum first
    EXPECT_EQ (std::string (edit->getText ()), "20000 Hz");
}

// (20, 20) lies inside edit. A plain click opens the field and asks for no further moved or up
// events. With kDoubleClickStyle a single click is not handled, and only a click carrying
// kDoubleClick opens the field.
TEST_F (TextEditInFrame, ClickOpensTheFieldOnlyOnDoubleClickWithThatStyle)
{
    CPoint p (20, 20);
    EXPECT_EQ (frame->platformOnMouseDown (p, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_NE (edit->getPlatformTextEdit (), nullptr);
    press (VirtualKey::Escape);

    edit->setStyle (edit->getStyle () | CTextEdit::kDoubleClickStyle);
    EXPECT_EQ (frame->platformOnMouseDown (p, kLButton), kMouseEventNotHandled);
    EXPECT_EQ (edit->getPlatformTextEdit (), nullptr);
    frame->platformOnMouseDown (p, kLButton | kDoubleClick);
    EXPECT_NE (edit->getPlatformTextEdit (), nullptr);
}

// Closing the frame while "7" sits in the open field sends no begin, value or end to the listener.
TEST_F (TextEditInFrame, ClosingTheFrameWithAnOpenFieldCommitsNothing)
{
    edit->takeFocus ();
    type ("7");
    frame->close ();
    EXPECT_TRUE (listener.calls.empty ());
}

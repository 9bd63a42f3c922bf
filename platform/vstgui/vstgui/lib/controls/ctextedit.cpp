/*
 * Implements the inline text editor and the CTextEdit control that owns one while it has focus.
 * InlineTextEdit holds UTF-8 text with a caret and an anchor as byte offsets, and handleEditKey
 * turns key-down events into caret moves or calls to replaceSelection. CTextEdit creates its
 * textField in takeFocus, routes keys through dispatchTextFieldKey (onKeyboardEvent first for
 * Return and Escape, then the field's editing keys), paints the field in draw, and destroys it in
 * closeTextField, which commits through setText and valueChanged between beginEdit and endEdit.
 * Focus changes go through the frame's setFocusView, which calls back into takeFocus or
 * looseFocus, so both methods must tolerate that re-entry.
 */
#include "vstgui/lib/controls/ctextedit.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/iplatformframe.h"

namespace VSTGUI {

namespace {
// A continuation byte has 10 in its top two bits: 0xA9 & 0xC0 gives 0x80, while a lead byte such
// as 0xC3 gives 0xC0.
bool isContinuationByte (char c) { return (static_cast<uint8_t> (c) & 0xC0) == 0x80; }

/// UTF-8 bytes of a code point; empty for a surrogate or a value beyond Unicode.
std::string encodeUTF8 (char32_t c)
{
    std::string s;
    if (c < 0x80)
        s += static_cast<char> (c);
    else if (c < 0x800)
    {
        // Two-byte form for U+0080..U+07FF, for example U+00E9: 0xC0 | (0xE9 >> 6) = 0xC3, then
        // 0x80 | (0xE9 & 0x3F) = 0xA9.
        s += static_cast<char> (0xC0 | (c >> 6));
        s += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c >= 0xD800 && c <= 0xDFFF)
        return {};
    else if (c < 0x10000)
    {
        s += static_cast<char> (0xE0 | (c >> 12));
        s += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c < 0x110000)
    {
        // Four-byte form up to U+10FFFF; a value of 0x110000 or more matches no branch and leaves
        // s empty.
        s += static_cast<char> (0xF0 | (c >> 18));
        s += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char> (0x80 | (c & 0x3F));
    }
    // An empty result tells handleEditKey to decline the key rather than insert nothing.
    return s;
}
} // namespace

//------------------------------------------------------------------------------------------------
InlineTextEdit::InlineTextEdit (const UTF8String& text) : text (text), caret (text.length ()), anchor (caret) {}

void InlineTextEdit::setText (const UTF8String& newText)
{
    // An unchanged text returns early, so the caret and the selection stay where they were.
    if (newText == text)
        return;
    text = newText;
    caret = anchor = text.length ();
}

void InlineTextEdit::selectAll ()
{
    anchor = 0;
    caret = text.length ();
}

// Steps back at least one byte and then over continuation bytes; offset 0 stays 0. For "aé" (bytes
// 61 C3 A9) and offset 3, it goes to 2 (A9, a continuation byte) and stops at 1 (C3).
size_t InlineTextEdit::previousBoundary (size_t offset) const
{
    const std::string& s = text.getString ();
    while (offset > 0)
    {
        --offset;
        if (!isContinuationByte (s[offset]))
            break;
    }
    return offset;
}

// Steps forward at least one byte and then over continuation bytes, stopping at the text's end.
// For "aé" and offset 1, it goes to 2 (A9, a continuation byte) and stops at 3, the size.
size_t InlineTextEdit::nextBoundary (size_t offset) const
{
    const std::string& s = text.getString ();
    while (offset < s.size ())
    {
        ++offset;
        if (offset == s.size () || !isContinuationByte (s[offset]))
            break;
    }
    return offset;
}

void InlineTextEdit::moveCaret (size_t offset, bool extend)
{
    caret = offset;
    if (!extend)
        anchor = caret;
}

void InlineTextEdit::replaceSelection (const std::string& bytes)
{
    std::string s = text.getString ();
    const size_t start = getSelectionStart ();
    // With nothing selected the length is 0, so bytes are inserted at the caret.
    s.replace (start, getSelectionEnd () - start, bytes);
    text = s;
    // For "abc" with anchor 1 and caret 3, inserting "X" gives "aX" with caret and anchor both at
    // 2.
    caret = anchor = start + bytes.size ();
}

bool InlineTextEdit::handleEditKey (const KeyboardEvent& event)
{
    // Key-up events are declined so the caller can pass them on.
    if (event.type != EventType::KeyDown)
        return false;
    const bool extend = event.modifiers.has (ModifierKey::Shift);
    switch (event.virt)
    {
        case VirtualKey::Back:
            // Without a selection the anchor moves one character back, so the empty replacement
            // deletes that character. At offset 0 the anchor stays equal to the caret, nothing is
            // removed, and the key still counts as handled.
            if (!hasSelection ())
                anchor = previousBoundary (caret);
            replaceSelection ({});
            return true;
        case VirtualKey::Delete:
            if (!hasSelection ())
                anchor = nextBoundary (caret);
            replaceSelection ({});
            return true;
        case VirtualKey::Left:
            // Without Shift, a selection collapses to its start instead of moving one more
            // character; with Shift the caret steps and the anchor stays.
            moveCaret (hasSelection () && !extend ? getSelectionStart () : previousBoundary (caret), extend);
            return true;
        case VirtualKey::Right:
            moveCaret (hasSelection () && !extend ? getSelectionEnd () : nextBoundary (caret), extend);
            return true;
        case VirtualKey::Home: moveCaret (0, extend); return true;
        case VirtualKey::End: moveCaret (text.length (), extend); return true;
        // Space and keys with no virtual code fall through to character insertion; every other
        // virtual key is declined.
        case VirtualKey::Space:
        case VirtualKey::None: break;
        default: return false;
    }
    // Super combinations are declined so they are not typed into the field.
    if (event.modifiers.has (ModifierKey::Super))
        return false;
    // Control+A selects all; any other Control combination is declined.
    if (event.modifiers.has (ModifierKey::Control))
    {
        if (event.character != U'a' && event.character != U'A')
            return false;
        selectAll ();
        return true;
    }
    char32_t c = event.character;
    // A Space event may arrive with no character; it then inserts a plain space.
    if (event.virt == VirtualKey::Space && c == 0)
        c = U' ';
    // Control characters below 0x20 and DEL are declined.
    if (c < 0x20 || c == 0x7F)
        return false;
    const std::string bytes = encodeUTF8 (c);
    if (bytes.empty ())
        return false;
    replaceSelection (bytes);
    return true;
}

//------------------------------------------------------------------------------------------------
CTextEdit::CTextEdit (const CRect& size, IControlListener* l, int32_t t, UTF8StringPtr txt, CBitmap* background,
                      const int32_t style)
: CTextLabel (size, txt, background, style)
{
    // Listener and tag are assigned in the body because they are base-class members, not
    // constructor parameters of CTextLabel.
    listener = l;
    tag = t;
    setWantsFocus (true);
}

// textField is not copied, so the copy starts with its field closed.
CTextEdit::CTextEdit (const CTextEdit& other)
: CTextLabel (other),
  stringToValueFunction (other.stringToValueFunction),
  placeholderString (other.placeholderString),
  immediateTextChange (other.immediateTextChange),
  secureStyle (other.secureStyle)
{
}

CTextEdit::~CTextEdit () noexcept = default;

void CTextEdit::setStringToValueFunction (const StringToValueFunction& func) { stringToValueFunction = func; }
void CTextEdit::setStringToValueFunction (StringToValueFunction&& func) { stringToValueFunction = std::move (func); }

void CTextEdit::setValue (float val)
{
    CTextLabel::setValue (val);
    std::string result;
    // The value is read back through getValue, so the text follows what was stored. Text from the
    // value-to-string function goes straight to CTextLabel::setText, bypassing this class's
    // setText and so never passing through the string-to-value function.
    if (valueToStringFunction && valueToStringFunction (getValue (), result, this))
    {
        // The binding's own text: stored as it is, not read back as a typed value.
        CTextLabel::setText (result);
        if (textField)
            textField->setText (result);
        return;
    }
    // This path goes through the override below, which, when a string-to-value function is
    // installed, parses the printed text back into a value and prints it again.
    setText (getValueText (getValue ()));
}

void CTextEdit::setText (const UTF8String& txt)
{
    if (stringToValueFunction)
    {
        // Parsing starts from the current value, so a function that returns true without writing
        // leaves the value as it was.
        float v = getValue ();
        if (!stringToValueFunction (txt, v, this))
            return; // not taken: value and text stay
        CTextLabel::setValue (v);
        // The control and the field show the value's printed text, not the typed text.
        const UTF8String shown (getValueText (getValue ()));
        CTextLabel::setText (shown);
        if (textField)
            textField->setText (shown);
        return;
    }
    // Without a string-to-value function the text is stored as given and the value is not touched.
    CTextLabel::setText (txt);
    // Only a different text replaces the field's (its caret stays while typing commits at once).
    if (textField && textField->getText () != txt)
        textField->setText (txt);
}

void CTextEdit::takeFocus ()
{
    // An open field returns at once, which makes the re-entrant call from setFocusView below
    // harmless.
    if (textField)
        return;
    // The whole text selected, as a desktop field opens: typing replaces it.
    textField = std::make_unique<InlineTextEdit> (getText ());
    textField->selectAll ();
    CFrame* frame = getFrame ();
    // The field is created before the focus change, so the re-entrant takeFocus sees it open and
    // returns.
    if (frame && frame->getFocusView () != this)
        frame->setFocusView (this); // calls takeFocus again, which returns above
    // textField is checked again because setFocusView runs code outside this method.
    if (frame && frame->getPlatformFrame () && textField)
    {
        // Both corners are converted to frame coordinates; their difference is the size that the
        // origin-and-size CRect constructor takes.
        CPoint topLeft = getViewSize ().getTopLeft (), bottomRight = getViewSize ().getBottomRight ();
        localToFrame (topLeft);
        localToFrame (bottomRight);
        frame->getPlatformFrame ()->onTextFieldOpened (this, CRect (topLeft, bottomRight - topLeft));
    }
    invalid ();
    CTextLabel::takeFocus ();
}

void CTextEdit::looseFocus ()
{
    // Commits before the focus is cleared, so the later looseFocus call finds no field to close.
    if (textField)
        closeTextField (true);
    if (CFrame* frame = getFrame (); frame && frame->getFocusView () == this)
    {
        frame->setFocusView (nullptr); // comes back here once, with the field closed
        // The early return keeps CTextLabel::looseFocus from running twice, since the re-entrant
        // call reaches it.
        return;
    }
    CTextLabel::looseFocus ();
}

void CTextEdit::closeTextField (bool commit)
{
    if (!textField)
        return;
    // The typed text is read before the field is destroyed.
    const UTF8String typed = textField->getText ();
    // Destroying the field first means setText below does not write into it and draw shows the
    // plain label.
    textField.reset ();
    if (CFrame* frame = getFrame (); frame && frame->getPlatformFrame ())
        frame->getPlatformFrame ()->onTextFieldClosed (this);
    // Holds a reference to the control while the edit callbacks below run.
    SharedPointer<CTextEdit> guard (this);
    if (commit && typed != getText ())
    {
        beginEdit ();
        setText (typed);
        valueChanged ();
        endEdit ();
    }
    invalid ();
}

void CTextEdit::onKeyboardEvent (KeyboardEvent& event)
{
    // Only key-down events while the field is open are considered; other keys are left for
    // handleEditKey.
    if (!textField || event.type != EventType::KeyDown)
        return;
    const bool isReturn = event.virt == VirtualKey::Return || event.virt == VirtualKey::Enter;
    const bool isEscape = event.virt == VirtualKey::Escape;
    if (!isReturn && !isEscape)
        return;
    // Escape copies the control's text into the field, so the commit that follows finds no
    // difference and changes nothing.
    if (isEscape)
        textField->setText (getText ());
    // Clearing the frame's focus reaches looseFocus through the frame; when this is not the focus
    // view, looseFocus is called directly. Either way the field closes with commit.
    if (CFrame* frame = getFrame (); frame && frame->getFocusView () == this)
        frame->setFocusView (nullptr);
    else
        looseFocus ();
    event.consumed = true;
}

void CTextEdit::dispatchTextFieldKey (KeyboardEvent& event)
{
    // Keeps the control referenced, since Return or Escape closes the field and may commit.
    SharedPointer<CTextEdit> guard (this);
    onKeyboardEvent (event);
    // Stops when Return or Escape consumed the key, or when the field is gone.
    if (event.consumed || !textField)
        return;
    if (textField->handleEditKey (event))
    {
        event.consumed = true;
        invalid ();
        // With a string-to-value function, setText puts the printed value into the field and moves
        // the caret to its end. Without one, the field already holds the typed text and its caret
        // stays.
        if (immediateTextChange && textField->getText () != getText ())
        {
            const UTF8String typed = textField->getText ();
            beginEdit ();
            setText (typed);
            valueChanged ();
            endEdit ();
        }
    }
}

CMouseEventResult CTextEdit::onMouseDown (CPoint& where, const CButtonState& buttons)
{
    (void)where;
    if (!buttons.isLeftButton ())
        return kMouseEventNotHandled;
    // A click while the field is open is swallowed; clicks do not move the caret.
    if (textField)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // With kDoubleClickStyle a single click falls through unhandled.
    if ((getStyle () & kDoubleClickStyle) && !buttons.isDoubleClick ())
        return kMouseEventNotHandled;
    takeFocus ();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::draw (CDrawContext* context)
{
    if (!textField)
    {
        // A closed field draws as a plain label.
        CTextLabel::draw (context);
        return;
    }
    drawBack (context);
    CRect r (getViewSize ());
    r.inset (textInset);
    context->setFont (font);
    const std::string& typed = textField->getText ().getString ();
    const CCoord textWidth = context->getStringWidth (typed);
    CCoord x = r.left;
    // Centring example: an inset width of 100 and a text width of 40 put x at r.left + 30.
    if (horiTxtAlign == kCenterText)
        x = r.left + (r.getWidth () - textWidth) / 2.;
    else if (horiTxtAlign == kRightText)
        x = r.right - textWidth;
    // The caret and selection x positions are the width of the prefix up to the byte offset;
    // offsets sit on character boundaries, so substr never splits a character.
    auto offsetX = [&] (size_t offset) { return x + context->getStringWidth (typed.substr (0, offset)); };
    // A 12-point font in a rectangle 30 high gives a line height of 16. Without a font the line
    // fills the inset height.
    const CCoord lineHeight = std::min<CCoord> (r.getHeight (), font ? font->getSize () + 4. : r.getHeight ());
    const CCoord midY = r.top + r.getHeight () / 2.;
    context->setDrawMode (kAliasing);
    if (textField->hasSelection ())
    {
        // The selection behind the text: the font colour, faint.
        CColor selection = fontColor;
        // An alpha of 255 becomes 89.
        selection.alpha = static_cast<uint8_t> (selection.alpha * 0.35);
        context->setFillColor (selection);
        context->drawRect (CRect (offsetX (textField->getSelectionStart ()), midY - lineHeight / 2.,
                                  offsetX (textField->getSelectionEnd ()), midY + lineHeight / 2.),
                           kDrawFilled);
    }
    context->setFontColor (fontColor);
    // Drawn left-aligned from x, so the text lines up with the positions offsetX measures.
    context->drawString (typed, CRect (x, r.top, x + textWidth + 1., r.bottom), kLeftText, antialias);

    // A frame in the font colour shows that the field is open; the caret shows while nothing is
    // selected.
    context->setLineWidth (1.);
    context->setLineStyle (kLineSolid);
    context->setFrameColor (fontColor);
    // The caret is drawn only while nothing is selected.
    if (!textField->hasSelection ())
    {
        const CCoord caretX = offsetX (textField->getCaret ());
        context->drawLine ({caretX, midY - lineHeight / 2.}, {caretX, midY + lineHeight / 2.});
    }
    context->drawRect (getViewSize (), kDrawStroked);
    setDirty (false);
}

} // namespace VSTGUI

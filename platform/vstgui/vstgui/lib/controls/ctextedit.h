#pragma once
// CTextEdit: a label the user can type into. takeFocus opens an inline text field that the
// control draws itself (text, selection, caret) with the whole text selected, so that typing
// replaces it; the frame sends keys to it while it is open. Return or the
// loss of focus commits the typed text, Escape discards it.
//
// Committing: when the typed text differs from the control's text, beginEdit, setText (through
// the string-to-value function when there is one, which also sets the value), valueChanged,
// endEdit.

#include "vstgui/lib/controls/ctextlabel.h"
#include <algorithm>
#include <functional>
#include <memory>

namespace VSTGUI {

//------------------------------------------------------------------------------------------------
/** The inline text field of an open CTextEdit: the typed text, the caret and the selection (byte
    offsets into the UTF-8 text, always on character boundaries). The selection runs from the
    anchor to the caret; it is empty when the two meet. Platform-free. */
class InlineTextEdit
{
public:
    /// The caret at the end of text, nothing selected.
    explicit InlineTextEdit (const UTF8String& text);

    const UTF8String& getText () const { return text; }
    /// Replaces a different text and puts the caret at its end, nothing selected; the same text
    /// keeps the caret and the selection.
    void setText (const UTF8String& newText);
    size_t getCaret () const { return caret; }
    /// The selected bytes [getSelectionStart, getSelectionEnd); equal when nothing is selected.
    size_t getSelectionStart () const { return std::min (anchor, caret); }
    size_t getSelectionEnd () const { return std::max (anchor, caret); }
    bool hasSelection () const { return anchor != caret; }
    /// Selects the whole text, the caret at its end.
    void selectAll ();
    /// Typing and caret keys as a desktop text field has them: a character replaces the selection
    /// (or inserts at the caret); Back and Delete remove the selection, else the character before
    /// or after the caret; Left/Right/Home/End move the caret and collapse the selection (Left and
    /// Right to its start and end), with Shift they extend it; Control+A selects all. Returns true
    /// (and leaves the event alone) when handled.
    bool handleEditKey (const KeyboardEvent& event);

private:
    /// Replaces the selected bytes (none: inserts at the caret); the caret after them.
    void replaceSelection (const std::string& bytes);
    /// The character boundary before or after offset.
    size_t previousBoundary (size_t offset) const;
    size_t nextBoundary (size_t offset) const;
    /// Moves the caret to offset; extend keeps the anchor, otherwise the selection collapses there.
    void moveCaret (size_t offset, bool extend);

    UTF8String text;
    size_t caret {0};
    size_t anchor {0};
};

//------------------------------------------------------------------------------------------------
class CTextEdit : public CTextLabel
{
public:
    /// Style bit: the text field opens on a double-click only.
    static constexpr int32_t kDoubleClickStyle = 1 << 20;

    /// Typed text to value; false: the text is not taken.
    using StringToValueFunction = std::function<bool (UTF8StringPtr txt, float& result, CTextEdit* textEdit)>;

    CTextEdit (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr txt = nullptr,
               CBitmap* background = nullptr, const int32_t style = 0);
    /// The copy's text field is closed.
    CTextEdit (const CTextEdit& other);
    ~CTextEdit () noexcept override;

    /// [UI thread] Installs the typed-text-to-value function.
    void setStringToValueFunction (const StringToValueFunction& func);
    void setStringToValueFunction (StringToValueFunction&& func);
    /// When true each keystroke commits at once (no Return needed).
    virtual void setImmediateTextChange (bool state) { immediateTextChange = state; }
    bool getImmediateTextChange () const { return immediateTextChange; }
    virtual void setSecureStyle (bool state) { secureStyle = state; }
    bool getSecureStyle () const { return secureStyle; }
    virtual void setPlaceholderString (const UTF8String& str) { placeholderString = str; }
    const UTF8String& getPlaceholderString () const { return placeholderString; }

    /// [UI thread] Stores the value and replaces the text with the value's text (value-to-string
    /// function, else printed with the precision).
    void setValue (float val) override;
    /// [UI thread] Stores the text; with a string-to-value function also sets the value from it.
    /// While the text field is open its content is replaced too.
    void setText (const UTF8String& txt) override;

    /// The open text field, or nullptr.
    InlineTextEdit* getPlatformTextEdit () const { return textField.get (); }

    // CView
    /// Opens the text field with the whole text selected (and makes the control the frame's focus
    /// view).
    void takeFocus () override;
    /// Closes the text field and commits the typed text.
    void looseFocus () override;
    /// Return: clear the frame's focus (commit). Escape: reset the field to the control's text,
    /// then clear the focus (nothing committed). Only while the field is open.
    void onKeyboardEvent (KeyboardEvent& event) override;
    /// A left click opens the text field (a double-click only with kDoubleClickStyle).
    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
    void draw (CDrawContext* context) override;
    bool wantsFocus () const override { return true; }
    CView* newCopy () const override { return new CTextEdit (*this); }

    /// Frame entry for a key while the field is open: the view's onKeyboardEvent first, then the
    /// field's own editing keys. [UI thread]
    void dispatchTextFieldKey (KeyboardEvent& event);

protected:
    /// Closes the field; commits its text when commit and it differs from the control's text.
    void closeTextField (bool commit);

    StringToValueFunction stringToValueFunction;
    std::unique_ptr<InlineTextEdit> textField;
    UTF8String placeholderString;
    bool immediateTextChange {false};
    bool secureStyle {false};
};

} // namespace VSTGUI

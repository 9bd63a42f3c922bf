#pragma once
// COptionMenu: a choice among text entries. The value is the index of the current entry
// (min 0, max the last index unless the binding sets other bounds). A left click opens a popup
// list over the frame just below the menu; a click on an entry selects it inside one begin/end
// edit, a click anywhere else closes the list. The wheel and the Up/Down keys (with the focus)
// step through the entries. Without a frame, a click steps to the next entry (wrapping).

#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/lib/cstring.h"
#include <vector>

namespace VSTGUI {

class CMenuItem : public CBaseObject
{
public:
    enum Flags : int32_t
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kChecked = 1 << 1,
        kSeparator = 1 << 3,
    };
    explicit CMenuItem (const UTF8String& title, int32_t tag = -1, int32_t flags = kNoFlags)
    : title (title), tag (tag), flags (flags)
    {
    }

    const UTF8String& getTitle () const { return title; }
    void setTitle (const UTF8String& t) { title = t; }
    int32_t getTag () const { return tag; }
    void setTag (int32_t t) { tag = t; }
    bool isEnabled () const { return !(flags & kDisabled); }
    void setEnabled (bool state) { flags = state ? (flags & ~kDisabled) : (flags | kDisabled); }
    bool isChecked () const { return (flags & kChecked) != 0; }
    void setChecked (bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }
    bool isSeparator () const { return (flags & kSeparator) != 0; }

private:
    UTF8String title;
    int32_t tag;
    int32_t flags;
};

class COptionMenu : public CParamDisplay
{
public:
    explicit COptionMenu (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                          CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr, const int32_t style = 0);
    COptionMenu ();
    /// Copies the entries.
    COptionMenu (const COptionMenu& other);
    ~COptionMenu () noexcept override;

    // Entries [UI thread]
    /// Adds an entry at index (-1: at the end); the menu's max grows to the last index.
    CMenuItem* addEntry (const UTF8String& title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    /// Adds a separator entry.
    CMenuItem* addSeparator (int32_t index = -1);
    bool removeEntry (int32_t index);
    bool removeAllEntry ();
    int32_t getNbEntries () const { return static_cast<int32_t> (entries.size ()); }
    CMenuItem* getEntry (int32_t index) const;
    /// The current entry's index (the value rounded), or -1 when there are no entries.
    int32_t getCurrentIndex (bool countSeparator = true) const;
    CMenuItem* getCurrent () const { return getEntry (getCurrentIndex ()); }
    /// Makes index current (sets the value) and marks the menu dirty; false when out of range.
    bool setCurrent (int32_t index, bool countSeparator = true);
    /// The index that was chosen last in the popup, or -1.
    int32_t getLastResult () const { return lastResult; }

    /// [UI thread] Opens the popup list in the frame; false when the menu is not in a frame or has
    /// no entries.
    bool popup ();
    /// [UI thread] Selects entry index as a user choice: beginEdit, value, valueChanged, endEdit.
    void selectEntry (int32_t index);
    bool isPopupOpen () const { return popupView != nullptr; }
    /// [UI thread] Closes the popup list without choosing.
    void closePopup ();

    // CView
    void setValue (float val) override;
    void draw (CDrawContext* context) override;
    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
    void onMouseWheelEvent (MouseWheelEvent& event) override;
    void onKeyboardEvent (KeyboardEvent& event) override;
    bool removed (CView* parent) override;
    CView* newCopy () const override { return new COptionMenu (*this); }

private:
    friend class OptionMenuPopupView;
    void stepEntry (int32_t direction);
    void popupClosed ();

    std::vector<SharedPointer<CMenuItem>> entries;
    CView* popupView {nullptr};
    int32_t lastResult {-1};
};

} // namespace VSTGUI

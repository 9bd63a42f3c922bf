/*
 * Presents a choice among menu entries as a control whose value is the index of the current entry.
 * A left click opens an OptionMenuPopupView: a transparent view added to the frame, covering the
 * whole frame, that draws the list and takes the next click. That click either picks an entry
 * through selectEntry or just closes the list. The wheel, the Up/Down keys and clicks without a
 * frame go through stepEntry, which also ends in selectEntry. The popup holds a raw pointer back
 * to the menu, so every path that drops the popup (closePopup, the destructor, removed) first
 * detaches that pointer.
 */
#include "vstgui/lib/controls/coptionmenu.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/cgraphicspath.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------------------------------
/** The popup list of an open COptionMenu: a transparent view over the whole frame that draws the
    list below the menu, highlights the entry under the pointer and takes the next click. */
class OptionMenuPopupView : public CView
{
public:
    OptionMenuPopupView (const CRect& frameArea, const CRect& listRect, COptionMenu* menu)
    : CView (frameArea), listRect (listRect), menu (menu)
    {
        setTransparency (true);
    }

    void detachMenu () { menu = nullptr; }

    CCoord itemHeight () const
    {
        // With no menu or no entries this returns 1 instead of dividing by zero.
        return menu && menu->getNbEntries () > 0 ? listRect.getHeight () / menu->getNbEntries () : 1.;
    }

    /// The entry under where, or -1 (outside the list).
    int32_t entryAt (const CPoint& where) const
    {
        if (!menu || !listRect.pointInside (where))
            return -1;
        // Example: a list 100 high with 4 entries has rows 25 high, so a point 60 below the top
        // gives 2.4 and entry 2; the min keeps a quotient at the list's lower edge from reaching
        // the entry count.
        return std::min (static_cast<int32_t> ((where.y - listRect.top) / itemHeight ()), menu->getNbEntries () - 1);
    }

    void draw (CDrawContext* context) override
    {
        if (!menu)
            return;
        context->setDrawMode (kAliasing);
        context->setFillColor (menu->getBackColor ());
        context->setFrameColor (menu->getFontColor ());
        context->setLineWidth (1.);
        context->setLineStyle (kLineSolid);
        context->drawRect (listRect, kDrawFilledAndStroked);
        const CCoord h = itemHeight ();
        const int32_t current = menu->getCurrentIndex ();
        context->setFont (menu->getFont ());
        for (int32_t i = 0; i < menu->getNbEntries (); ++i)
        {
            const CMenuItem* item = menu->getEntry (i);
            // Rows split the list rect evenly, so row height follows the rect that popup computed,
            // not the font.
            CRect row (listRect.left, listRect.top + i * h, listRect.right, listRect.top + (i + 1) * h);
            if (item->isSeparator ())
            {
                context->setFrameColor (menu->getFrameColor ());
                context->drawLine ({row.left + 4., row.getCenter ().y}, {row.right - 4., row.getCenter ().y});
                continue;
            }
            CColor textColor = menu->getFontColor ();
            // The hover tint is skipped for the current entry, which gets the stronger inverted
            // look below, and for disabled entries, which cannot be chosen.
            if (i == hovered && i != current && item->isEnabled ())
            {
                // The entry under the pointer: the font colour, faint, behind its title.
                CRect highlight (row);
                highlight.inset (1., 1.);
                CColor hover = menu->getFontColor ();
                hover.alpha = static_cast<uint8_t> (hover.alpha * 0.25);
                context->setFillColor (hover);
                context->drawRect (highlight, kDrawFilled);
            }
            if (i == current)
            {
                // The current entry inverted: font colour as its background.
                CRect highlight (row);
                highlight.inset (1., 1.);
                context->setFillColor (menu->getFontColor ());
                context->drawRect (highlight, kDrawFilled);
                textColor = menu->getBackColor ();
            }
            // Disabled entries keep their colour but at half opacity, also when inverted as the
            // current entry.
            if (!item->isEnabled ())
                textColor.alpha = textColor.alpha / 2;
            row.inset (menu->getTextInset ().x + 2., 0.);
            context->setFontColor (textColor);
            context->drawString (item->getTitle (), row, kLeftText);
        }
        setDirty (false);
    }

    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
    {
        // Holds a reference to this view so that closePopup, which removes the view from the
        // frame, cannot free it while this method still runs.
        SharedPointer<OptionMenuPopupView> guard (this);
        COptionMenu* target = menu;
        // Only a left click can choose; any other button just closes the list, because chosen
        // stays -1.
        const int32_t chosen = buttons.isLeftButton () ? entryAt (where) : -1;
        if (target)
        {
            // The list is closed before the selection, so listeners reacting to the new value
            // already see the popup gone.
            target->closePopup ();
            if (chosen >= 0)
                target->selectEntry (chosen);
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    /// The pointer moving over the open list (the frame passes moves without a drag to the view
    /// under the pointer): the entry under it is highlighted.
    CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override
    {
        (void)buttons;
        const int32_t under = entryAt (where);
        if (under != hovered)
        {
            hovered = under;
            invalidRect (listRect);
        }
        return kMouseEventHandled;
    }

    // Wheel events over the open list are swallowed so they do not reach views under it.
    void onMouseWheelEvent (MouseWheelEvent& event) override { event.consumed = true; }

private:
    CRect listRect;
    COptionMenu* menu;
    int32_t hovered {-1};
};

//------------------------------------------------------------------------------------------------
COptionMenu::COptionMenu (const CRect& size, IControlListener* l, int32_t t, CBitmap* background, CBitmap* bgWhenClick,
                          const int32_t style)
: CParamDisplay (size, background, style)
{
    (void)bgWhenClick;
    // The base CParamDisplay constructor passes no listener or tag to CControl, so both are set
    // here.
    listener = l;
    tag = t;
    // Focus is needed so that onKeyboardEvent receives the Up/Down and Escape keys.
    setWantsFocus (true);
    // With no entries the value range is 0..0; addEntry widens it.
    vmax = 0.f;
}

COptionMenu::COptionMenu () : COptionMenu (CRect ()) {}

COptionMenu::COptionMenu (const COptionMenu& other) : CParamDisplay (other), lastResult (other.lastResult)
{
    // Each entry is copied into a new CMenuItem, so the copy does not share items with other;
    // popupView starts null, so an open list is not carried over.
    for (const auto& item : other.entries)
        entries.push_back (makeOwned<CMenuItem> (*item));
}

// The popup view keeps a raw pointer to this menu; closing it here detaches that pointer before
// the menu is gone.
COptionMenu::~COptionMenu () noexcept { closePopup (); }

CMenuItem* COptionMenu::addEntry (const UTF8String& title, int32_t index, int32_t itemFlags)
{
    auto item = makeOwned<CMenuItem> (title, -1, itemFlags);
    // An index of -1 or past the end appends; otherwise the entry is inserted before the one at
    // index, shifting later indices up by one.
    if (index < 0 || index >= getNbEntries ())
        entries.push_back (item);
    else
        entries.insert (entries.begin () + index, item);
    // Max tracks the last index: 3 entries give max 2. setMax also pulls the current value into
    // the new bounds.
    setMax (static_cast<float> (getNbEntries () - 1));
    setDirty (true);
    return item;
}

CMenuItem* COptionMenu::addSeparator (int32_t index) { return addEntry ("-", index, CMenuItem::kSeparator); }

bool COptionMenu::removeEntry (int32_t index)
{
    if (index < 0 || index >= getNbEntries ())
        return false;
    entries.erase (entries.begin () + index);
    // The max with 0 keeps the bound from becoming -1 when the last entry is removed.
    setMax (static_cast<float> (std::max (0, getNbEntries () - 1)));
    setDirty (true);
    return true;
}

bool COptionMenu::removeAllEntry ()
{
    entries.clear ();
    setMax (0.f);
    setDirty (true);
    return true;
}

CMenuItem* COptionMenu::getEntry (int32_t index) const
{
    return index >= 0 && index < getNbEntries () ? entries[static_cast<size_t> (index)].get () : nullptr;
}

int32_t COptionMenu::getCurrentIndex (bool countSeparator) const
{
    if (entries.empty ())
        return -1;
    // The value is rounded and clamped, so a value of 1.6 with 3 entries gives index 2, and an
    // out-of-range value still names a real entry.
    const int32_t index = std::clamp (static_cast<int32_t> (std::lround (getValue ())), 0, getNbEntries () - 1);
    if (countSeparator)
        return index;
    // Counts the non-separator entries before index: for A, separator, B with index 2 this gives
    // 1.
    int32_t withoutSeparators = 0;
    for (int32_t i = 0; i < index; ++i)
        if (!entries[static_cast<size_t> (i)]->isSeparator ())
            ++withoutSeparators;
    return withoutSeparators;
}

bool COptionMenu::setCurrent (int32_t index, bool countSeparator)
{
    if (!countSeparator)
    {
        // index counts only the entries that are not separators
        int32_t seen = -1;
        for (int32_t i = 0; i < getNbEntries (); ++i)
        {
            // Example: for A, separator, B and index 1, A makes seen 0, the separator is skipped,
            // and B makes seen 1, so index becomes 2.
            if (!entries[static_cast<size_t> (i)]->isSeparator () && ++seen == index)
            {
                index = i;
                break;
            }
        }
        // When the loop ran out first, seen ends at the number of non-separators minus one and
        // cannot equal an index that is too large, so false is returned.
        if (seen != index)
            return false;
    }
    if (index < 0 || index >= getNbEntries ())
        return false;
    setValue (static_cast<float> (index));
    return true;
}

void COptionMenu::setValue (float val)
{
    CParamDisplay::setValue (val);
    // Forces a redraw after every value set, including from setCurrent, where no listener is told.
    setDirty (true);
}

void COptionMenu::selectEntry (int32_t index)
{
    CMenuItem* item = getEntry (index);
    // Out-of-range indices, disabled entries and separators are ignored, so no edit is opened for
    // them.
    if (!item || !item->isEnabled () || item->isSeparator ())
        return;
    lastResult = index;
    // The value change and valueChanged happen inside one begin/end edit, so listeners see a
    // single complete gesture.
    beginEdit ();
    setValue (static_cast<float> (index));
    valueChanged ();
    endEdit ();
    invalid ();
}

void COptionMenu::stepEntry (int32_t direction)
{
    const int32_t n = getNbEntries ();
    if (n == 0)
        return;
    int32_t index = getCurrentIndex ();
    // At most n tries, so a menu whose entries are all disabled or separators stops after one full
    // round without selecting.
    for (int32_t tries = 0; tries < n; ++tries)
    {
        // Adding n keeps the sum non-negative for direction -1: with 4 entries and index 0 this
        // gives (0 - 1 + 4) % 4 = 3.
        index = (index + direction + n) % n;
        const CMenuItem* item = getEntry (index);
        if (item->isEnabled () && !item->isSeparator ())
        {
            selectEntry (index);
            return;
        }
    }
}

bool COptionMenu::popup ()
{
    CFrame* frame = getFrame ();
    if (!frame || entries.empty ())
        return false;
    closePopup ();
    // The list in the frame's children coordinates, below the menu (above it when it would not fit).
    CPoint topLeft = getViewSize ().getTopLeft (), bottomRight = getViewSize ().getBottomRight ();
    // The menu corners go to frame coordinates and then through the inverse of the frame
    // transform, because the popup is added as a child of the frame and lives in its children's
    // coordinate space.
    localToFrame (topLeft);
    localToFrame (bottomRight);
    const CGraphicsTransform toChildren = frame->getTransform ().inverse ();
    toChildren.transform (topLeft);
    toChildren.transform (bottomRight);
    const CRect frameArea = toChildren.transformed (CRect (CPoint (), frame->getViewSize ().getSize ()));
    // Rows are the font size plus 8 and at least 16: a 12-point font gives 20, so 5 entries make a
    // 100-high list.
    const CCoord rowHeight = std::max<CCoord> (16., font ? font->getSize () + 8. : 16.);
    const CCoord listHeight = rowHeight * getNbEntries ();
    const CCoord width = std::max<CCoord> (bottomRight.x - topLeft.x, 60.);
    CRect list (topLeft.x, bottomRight.y, topLeft.x + width, bottomRight.y + listHeight);
    if (list.bottom > frameArea.bottom)
    {
        if (topLeft.y - listHeight >= frameArea.top)
            list.offset (0., -(listHeight + (bottomRight.y - topLeft.y))); // above the menu
        else
            list.offset (0., std::max (frameArea.top, frameArea.bottom - listHeight) - list.top); // as low as fits
    }
    if (list.right > frameArea.right)
        list.offset (frameArea.right - list.right, 0.);
    // The view covers the whole frame area so that a click anywhere outside the list also reaches
    // it and closes the list.
    auto* view = new OptionMenuPopupView (frameArea, list, this);
    if (!frame->addView (view))
    {
        // The frame did not take the view, so this drops the only reference to it and no popup is
        // recorded.
        view->forget ();
        return false;
    }
    popupView = view;
    return true;
}

void COptionMenu::closePopup ()
{
    if (!popupView)
        return;
    auto* view = static_cast<OptionMenuPopupView*> (popupView);
    // popupView is cleared before removal, so a nested call (the popup's onMouseDown also calls
    // closePopup) returns at once.
    popupView = nullptr;
    // After detachMenu the popup's draw and mouse handlers no longer touch this menu, even if the
    // view still receives events.
    view->detachMenu ();
    if (auto* parent = view->getParentView ())
        parent->asViewContainer ()->removeView (view, true);
}

void COptionMenu::popupClosed () { popupView = nullptr; }

void COptionMenu::draw (CDrawContext* context)
{
    drawBack (context);
    if (!(style & kNoTextStyle))
    {
        std::string text;
        if (auto* item = getCurrent ())
            text = item->getTitle ().getString ();
        CRect r (getViewSize ());
        const CCoord arrow = std::min<CCoord> (8., r.getHeight () / 3.);
        // The text area ends before the arrow plus a 4-point gap; for an 18-high menu the arrow is
        // min(8, 6) = 6.
        r.right -= arrow + 4.;
        drawPlatformText (context, text.c_str (), r);
        // A small triangle on the right marks the menu.
        if (auto path = owned (context->createGraphicsPath ()))
        {
            const CCoord cx = getViewSize ().right - textInset.x - arrow / 2., cy = getViewSize ().getCenter ().y;
            // A downward triangle: the flat top edge sits arrow/4 above the centre and the point
            // sits arrow/4 below it.
            path->beginSubpath ({cx - arrow / 2., cy - arrow / 4.});
            path->addLine ({cx + arrow / 2., cy - arrow / 4.});
            path->addLine ({cx, cy + arrow / 4.});
            path->closeSubpath ();
            context->setDrawMode (kAntiAliasing);
            context->setFillColor (fontColor);
            context->drawGraphicsPath (path, CDrawContext::kPathFilled);
        }
    }
    setDirty (false);
}

CMouseEventResult COptionMenu::onMouseDown (CPoint& where, const CButtonState& buttons)
{
    (void)where;
    if (!buttons.isLeftButton ())
        return kMouseEventNotHandled;
    // popup fails without a frame or without entries; then the click steps to the next entry, and
    // stepEntry does nothing when there are none.
    if (!popup ())
        stepEntry (+1);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::onMouseWheelEvent (MouseWheelEvent& event)
{
    // Positive deltaY steps to the previous entry and negative deltaY to the next; the event is
    // consumed even when deltaY is 0.
    if (event.deltaY > 0.)
        stepEntry (-1);
    else if (event.deltaY < 0.)
        stepEntry (+1);
    event.consumed = true;
}

void COptionMenu::onKeyboardEvent (KeyboardEvent& event)
{
    if (event.type != EventType::KeyDown)
        return;
    // Only key-down events act; other keys return before consumed is set, so they can reach other
    // handlers.
    if (event.virt == VirtualKey::Up)
        stepEntry (-1);
    else if (event.virt == VirtualKey::Down)
        stepEntry (+1);
    else if (event.virt == VirtualKey::Escape && popupView)
        closePopup ();
    else
        return;
    event.consumed = true;
}

bool COptionMenu::removed (CView* parent)
{
    // The popup sits in the frame rather than under this view, so it must be closed here or it
    // would remain after the menu leaves the view hierarchy.
    closePopup ();
    return CParamDisplay::removed (parent);
}

} // namespace VSTGUI

#pragma once
// CView: the base of every view. A view has a rectangle in its parent's coordinates
// (getViewSize), draws itself, takes mouse, wheel and keyboard input, keeps an attribute store
// and tells its listeners when it is attached, removed, resized or about to be deleted.
//
// Reference counted: a container owns the reference of each child it holds.

#include "vstgui/lib/cbuttonstate.h"
#include "vstgui/lib/crect.h"
#include "vstgui/lib/events.h"
#include "vstgui/lib/vstguifwd.h"
#include <algorithm>
#include <map>
#include <vector>

namespace VSTGUI {

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents
};

//------------------------------------------------------------------------------------------------
class IViewListener
{
public:
    virtual ~IViewListener () noexcept = default;
    virtual void viewSizeChanged (CView* view, const CRect& oldSize) = 0;
    virtual void viewAttached (CView* view) = 0;
    virtual void viewRemoved (CView* view) = 0;
    virtual void viewLostFocus (CView* view) = 0;
    virtual void viewTookFocus (CView* view) = 0;
    /// The view is about to be deleted (its last reference went); unregister and drop pointers.
    virtual void viewWillDelete (CView* view) = 0;
    virtual void viewOnMouseEnabled (CView* view, bool state) = 0;
};

class ViewListenerAdapter : public IViewListener
{
public:
    void viewSizeChanged (CView*, const CRect&) override {}
    void viewAttached (CView*) override {}
    void viewRemoved (CView*) override {}
    void viewLostFocus (CView*) override {}
    void viewTookFocus (CView*) override {}
    void viewWillDelete (CView*) override {}
    void viewOnMouseEnabled (CView*, bool) override {}
};

//------------------------------------------------------------------------------------------------
class CView : public CBaseObject
{
public:
    explicit CView (const CRect& size);
    /// Copies size, mouseable area, flags, alpha, background bitmaps and attributes; the copy has
    /// no parent, no listeners and is not attached.
    CView (const CView& view);
    ~CView () noexcept override;

    // Drawing [UI thread]
    /// Paints the view in its parent's coordinates; the default draws the background bitmap.
    virtual void draw (CDrawContext* context);
    /// Paints the part of the view inside updateRect (parent coordinates): draw, then setDirty(false).
    virtual void drawRect (CDrawContext* context, const CRect& updateRect);
    /// True when updateRect touches the view.
    virtual bool checkUpdate (const CRect& updateRect) const { return updateRect.rectOverlap (viewSize); }
    /// Marks the view as needing a redraw; the frame's idle() turns dirty views into invalid areas.
    virtual void setDirty (bool val = true);
    virtual bool isDirty () const { return dirty; }
    /// Asks the frame to redraw rect (parent coordinates). Does nothing while not attached.
    virtual void invalidRect (const CRect& rect);
    /// Asks the frame to redraw the whole view.
    virtual void invalid () { invalidRect (viewSize); }

    // Mouse [UI thread]; where is in the parent's coordinates (those of getViewSize)
    virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
    /// The drag that began with onMouseDown is cancelled (for example the view is being removed).
    virtual CMouseEventResult onMouseCancel ();
    /// Wheel over the view; event.mousePosition is in the parent's coordinates.
    virtual void onMouseWheelEvent (MouseWheelEvent& event);
    /// Key while the view (or a child) has the focus.
    virtual void onKeyboardEvent (KeyboardEvent& event);
    /// True when the view takes the mouse at where (inside the mouseable area and enabled).
    virtual bool hitTest (const CPoint& where, const CButtonState& buttons = CButtonState ());

    virtual void setMouseEnabled (bool state = true);
    bool getMouseEnabled () const { return mouseEnabled; }
    /// The part of the view that takes the mouse (parent coordinates); the view rectangle by default.
    virtual void setMouseableArea (const CRect& rect) { mouseableArea = rect; }
    CRect& getMouseableArea (CRect& rect) const { return rect = mouseableArea; }
    const CRect& getMouseableArea () const { return mouseableArea; }

    // Focus [UI thread]
    /// Called by the frame when the view becomes its focus view.
    virtual void takeFocus ();
    /// Called by the frame when the view stops being its focus view.
    virtual void looseFocus ();
    virtual bool wantsFocus () const { return wantsFocusFlag; }
    virtual void setWantsFocus (bool state) { wantsFocusFlag = state; }

    // Attributes [UI thread]: opaque bytes by 32-bit identifier
    bool getAttributeSize (const CViewAttributeID id, uint32_t& outSize) const;
    /// Copies the attribute into outData when inSize can hold it; false when absent or too small.
    bool getAttribute (const CViewAttributeID id, const uint32_t inSize, void* outData, uint32_t& outSize) const;
    /// Stores (or replaces) inSize bytes; false for a null inData with inSize > 0.
    bool setAttribute (const CViewAttributeID id, const uint32_t inSize, const void* inData);
    bool removeAttribute (const CViewAttributeID id);
    template <typename T>
    bool setAttribute (const CViewAttributeID id, const T& data)
    {
        return setAttribute (id, sizeof (T), &data);
    }
    template <typename T>
    bool getAttribute (const CViewAttributeID id, T& data) const
    {
        uint32_t outSize = 0;
        return getAttribute (id, sizeof (T), &data, outSize) && outSize == sizeof (T);
    }

    // Geometry [UI thread]
    const CRect& getViewSize () const { return viewSize; }
    /// Moves/resizes the view (parent coordinates); invalidates old and new areas when asked.
    /// The mouseable area follows: it takes the new size when it was the whole view, else moves.
    virtual void setViewSize (const CRect& rect, bool invalid = true);
    CCoord getWidth () const { return viewSize.getWidth (); }
    CCoord getHeight () const { return viewSize.getHeight (); }
    /// Resizes the view to fit its content; false when it has no natural size.
    virtual bool sizeToFit ();
    /// Frame (device) pixels to the view's parent coordinates, and back.
    virtual CPoint& frameToLocal (CPoint& point) const;
    virtual CPoint& localToFrame (CPoint& point) const;

    // Visibility and transparency [UI thread]
    virtual void setVisible (bool state);
    bool isVisible () const { return visible && alphaValue > 0.f; }
    virtual void setAlphaValue (float alpha);
    float getAlphaValue () const { return alphaValue; }
    virtual void setTransparency (bool val) { transparent = val; }
    bool getTransparency () const { return transparent; }

    // Tree [UI thread]
    /// The container adds the view to an attached tree; false when already attached.
    virtual bool attached (CView* parent);
    /// The container takes the view out of an attached tree; false when not attached.
    virtual bool removed (CView* parent);
    bool isAttached () const { return attachedFlag; }
    CView* getParentView () const { return parentView; }
    /// The frame at the root of the tree, or nullptr.
    CFrame* getFrame () const;
    virtual CViewContainer* asViewContainer () { return nullptr; }
    virtual const CViewContainer* asViewContainer () const { return nullptr; }
    virtual CFrame* asFrame () { return nullptr; }
    /// A new view with the same settings (the caller owns it), or nullptr when not copyable.
    virtual CView* newCopy () const { return new CView (*this); }

    // Background [UI thread]
    virtual void setBackground (CBitmap* background);
    CBitmap* getBackground () const { return background; }
    virtual void setDisabledBackground (CBitmap* background);
    CBitmap* getDisabledBackground () const { return disabledBackground; }
    /// The bitmap draw paints: the disabled one while mouse input is off and one exists; never a
    /// bitmap that failed to load (nullptr then).
    CBitmap* getDrawBackground () const;

    // Idle [UI thread]
    /// Called about idleRate times a second while the view wants idle and is attached.
    virtual void onIdle () {}
    void setWantsIdle (bool state);
    bool wantsIdle () const { return wantsIdleFlag; }
    /// Idle calls per second for every view that wants idle (read when the idle timer starts).
    static uint32_t idleRate;

    // Listeners [UI thread]
    void registerViewListener (IViewListener* listener);
    void unregisterViewListener (IViewListener* listener);

protected:
    void beforeDelete () override;
    /// Used by CViewContainer while it adds or removes a child that is not attached.
    void setParentView (CView* parent) { parentView = parent; }
    template <typename Fn>
    void forEachViewListener (Fn fn)
    {
        // A listener may unregister itself or others while being told.
        const auto copy = viewListeners;
        for (auto* l : copy)
        {
            if (std::find (viewListeners.begin (), viewListeners.end (), l) != viewListeners.end ())
                fn (l);
        }
    }

private:
    friend class CViewContainer;

    CRect viewSize;
    CRect mouseableArea;
    CView* parentView {nullptr};
    SharedPointer<CBitmap> background;
    SharedPointer<CBitmap> disabledBackground;
    std::map<CViewAttributeID, std::vector<uint8_t>> attributes;
    std::vector<IViewListener*> viewListeners;
    float alphaValue {1.f};
    bool dirty {false};
    bool mouseEnabled {true};
    bool visible {true};
    bool transparent {false};
    bool wantsFocusFlag {false};
    bool wantsIdleFlag {false};
    bool attachedFlag {false};
};

} // namespace VSTGUI

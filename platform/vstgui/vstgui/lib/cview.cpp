/*
 * Implements the base view. It holds its geometry and flags, sends redraw requests up the parent
 * chain and keeps a byte-array attribute store. It notifies listeners over a snapshot of the list.
 * attached and removed set and clear the attached flag. When the view wants idle, they also
 * register it with or remove it from one shared idle updater. That updater owns a single timer,
 * creates it on the first add and drops it when its list empties. beforeDelete removes the view
 * from the updater and from its listeners before the view goes away.
 */
#include "vstgui/lib/cview.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/lib/cvstguitimer.h"
#include <algorithm>
#include <cstring>

namespace VSTGUI {

// The default of 30 gives a timer period of 1000 / 30 = 33 ms in IdleViewUpdater::add.
uint32_t CView::idleRate = 30;

namespace {

/// One shared timer that calls onIdle of every attached view that wants idle.
class IdleViewUpdater
{
public:
    // A function-local static, created on first use and shared by every view.
    static IdleViewUpdater& instance ()
    {
        static IdleViewUpdater updater;
        return updater;
    }

    void add (CView* view)
    {
        // A view already in the list is ignored, so a second add cannot double its idle calls.
        if (std::find (views.begin (), views.end (), view) != views.end ())
            return;
        views.push_back (view);
        // Both divisor and result are clamped to at least 1. A rate of 0 gives 1000 ms, and a rate
        // above 1000 gives 1000 / rate = 0, raised to 1 ms. The rate is read on each add, so a
        // changed idleRate takes effect at the next add.
        const uint32_t period = std::max<uint32_t> (1, 1000 / std::max<uint32_t> (1, CView::idleRate));
        if (!timer)
            timer = makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { tick (); }, period);
        else if (timer->getFireTime () != period)
            timer->setFireTime (period);
        if (!timer->isRunning ())
            timer->start (); // a timer factory may have been installed since the timer was made
    }

    // Removing the last view releases the timer, and the next add creates a new one.
    void remove (CView* view)
    {
        views.erase (std::remove (views.begin (), views.end (), view), views.end ());
        if (views.empty ())
            timer = nullptr;
    }

private:
    void tick ()
    {
        // Iterates a copy because onIdle may add or remove views. The membership check skips views
        // removed earlier in the same tick.
        const auto copy = views;
        for (auto* view : copy)
        {
            // A view's onIdle may remove others (or itself) from the tree.
            if (std::find (views.begin (), views.end (), view) != views.end ())
                view->onIdle ();
        }
    }

    // Raw pointers: a view must leave this list before it is destroyed, which removed() and
    // beforeDelete() do.
    std::vector<CView*> views;
    SharedPointer<CVSTGUITimer> timer;
};

} // namespace

CView::CView (const CRect& size) : viewSize (size), mouseableArea (size) {}

// parentView, viewListeners and attachedFlag are not copied and keep their defaults. The copy is
// detached and has no listeners.
CView::CView (const CView& v)
: CBaseObject (v),
  viewSize (v.viewSize),
  mouseableArea (v.mouseableArea),
  background (v.background),
  disabledBackground (v.disabledBackground),
  attributes (v.attributes),
  alphaValue (v.alphaValue),
  dirty (v.dirty),
  mouseEnabled (v.mouseEnabled),
  visible (v.visible),
  transparent (v.transparent),
  wantsFocusFlag (v.wantsFocusFlag),
  wantsIdleFlag (v.wantsIdleFlag)
{
}

CView::~CView () noexcept = default;

// The view leaves the idle timer before listeners hear viewWillDelete, so no tick reaches a dying
// view. Clearing the list stops any further notification.
void CView::beforeDelete ()
{
    if (wantsIdleFlag && attachedFlag)
        IdleViewUpdater::instance ().remove (this);
    forEachViewListener ([this] (IViewListener* l) { l->viewWillDelete (this); });
    viewListeners.clear ();
}

void CView::draw (CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground ())
        context->drawBitmap (bitmap, viewSize);
    setDirty (false);
}

// updateRect is ignored and the whole view is drawn; the caller's clip rectangle limits what is
// actually painted.
void CView::drawRect (CDrawContext* context, const CRect& updateRect)
{
    (void)updateRect;
    draw (context);
    setDirty (false);
}

void CView::setDirty (bool val) { dirty = val; }

void CView::invalidRect (const CRect& rect)
{
    // Uses the visible flag, not isVisible, so a view with alpha 0 still forwards. Requests from a
    // detached or hidden view are dropped.
    if (attachedFlag && visible && parentView)
        parentView->invalidRect (rect);
}

// NotImplemented lets CViewContainer::onMouseDown go on to the next child below, the same as
// NotHandled.
CMouseEventResult CView::onMouseDown (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel () { return kMouseEventNotImplemented; }
void CView::onMouseWheelEvent (MouseWheelEvent&) {}
void CView::onKeyboardEvent (KeyboardEvent&) {}

// Tests only the mouseable area. The container checks getMouseEnabled and visibility itself before
// calling.
bool CView::hitTest (const CPoint& where, const CButtonState&) { return mouseableArea.pointInside (where); }

void CView::setMouseEnabled (bool state)
{
    // Listeners are told only on a real change.
    if (mouseEnabled == state)
        return;
    mouseEnabled = state;
    forEachViewListener ([this, state] (IViewListener* l) { l->viewOnMouseEnabled (this, state); });
}

void CView::takeFocus ()
{
    forEachViewListener ([this] (IViewListener* l) { l->viewTookFocus (this); });
}

void CView::looseFocus ()
{
    forEachViewListener ([this] (IViewListener* l) { l->viewLostFocus (this); });
}

bool CView::getAttributeSize (const CViewAttributeID id, uint32_t& outSize) const
{
    auto it = attributes.find (id);
    if (it == attributes.end ())
        return false;
    outSize = static_cast<uint32_t> (it->second.size ());
    return true;
}

bool CView::getAttribute (const CViewAttributeID id, const uint32_t inSize, void* outData, uint32_t& outSize) const
{
    auto it = attributes.find (id);
    // Fails when the id is absent, when inSize is below the stored size, or when outData is null
    // and there are bytes to copy. With 8 stored bytes, inSize 4 fails and inSize 16 copies 8
    // bytes and sets outSize to 8. An empty attribute succeeds with outSize 0 even for a null
    // outData.
    if (it == attributes.end () || inSize < it->second.size () || (!outData && !it->second.empty ()))
        return false;
    outSize = static_cast<uint32_t> (it->second.size ());
    if (outSize > 0)
        std::memcpy (outData, it->second.data (), outSize);
    return true;
}

bool CView::setAttribute (const CViewAttributeID id, const uint32_t inSize, const void* inData)
{
    // A null pointer with size 0 stores an empty entry, which getAttributeSize then reports as
    // present with size 0.
    if (!inData && inSize > 0)
        return false;
    auto bytes = static_cast<const uint8_t*> (inData);
    attributes[id] = inSize > 0 ? std::vector<uint8_t> (bytes, bytes + inSize) : std::vector<uint8_t> ();
    return true;
}

bool CView::removeAttribute (const CViewAttributeID id) { return attributes.erase (id) > 0; }

void CView::setViewSize (const CRect& rect, bool doInvalid)
{
    if (rect == viewSize)
        return;
    // Invalidating before and after the change repaints both the old and the new area.
    if (doInvalid)
        invalid ();
    const CRect oldSize = viewSize;
    viewSize = rect;
    // For a view (0,0,100,50) with an equal mouseable area, the area becomes the new rect. With an
    // area of (10,10,20,20) and a move of +5,+5, the area shifts to (15,15,25,25) and keeps its
    // size even when the view is resized.
    if (mouseableArea == oldSize)
        mouseableArea = rect;
    else
        mouseableArea.offset (rect.left - oldSize.left, rect.top - oldSize.top);
    if (doInvalid)
        invalid ();
    forEachViewListener ([this, &oldSize] (IViewListener* l) { l->viewSizeChanged (this, oldSize); });
}

bool CView::sizeToFit ()
{
    // Keeps the top-left corner, takes the bitmap's width and height, and makes the whole new rect
    // mouseable.
    if (auto* bitmap = getDrawBackground ())
    {
        CRect r (viewSize);
        r.setWidth (bitmap->getWidth ());
        r.setHeight (bitmap->getHeight ());
        setViewSize (r);
        setMouseableArea (r);
        return true;
    }
    return false;
}

// A plain view adds no coordinate space of its own, so it defers to its parent; the root returns
// the point unchanged.
CPoint& CView::frameToLocal (CPoint& point) const
{
    if (parentView)
        return parentView->frameToLocal (point);
    return point;
}

CPoint& CView::localToFrame (CPoint& point) const
{
    if (parentView)
        return parentView->localToFrame (point);
    return point;
}

void CView::setVisible (bool state)
{
    if (visible == state)
        return;
    // Invalidates while still visible when hiding, since invalidRect does nothing once visible is
    // false. When showing, visible is set first for the same reason.
    if (!state)
    {
        invalid ();
        visible = false;
    }
    else
    {
        visible = true;
        invalid ();
    }
}

void CView::setAlphaValue (float alpha)
{
    if (alphaValue == alpha)
        return;
    alphaValue = alpha;
    invalid ();
}

bool CView::attached (CView* parent)
{
    // A second attach returns false, so idle registration and viewAttached happen once per attach.
    if (attachedFlag)
        return false;
    parentView = parent;
    attachedFlag = true;
    if (wantsIdleFlag)
        IdleViewUpdater::instance ().add (this);
    forEachViewListener ([this] (IViewListener* l) { l->viewAttached (this); });
    return true;
}

bool CView::removed (CView* parent)
{
    (void)parent;
    // The idle timer is left first. The frame is told while parentView still leads to it, which is
    // why CViewContainer::removeView clears the parent only after this call.
    if (!attachedFlag)
        return false;
    if (wantsIdleFlag)
        IdleViewUpdater::instance ().remove (this);
    if (auto* frame = getFrame ())
        frame->onViewRemoved (this);
    attachedFlag = false;
    forEachViewListener ([this] (IViewListener* l) { l->viewRemoved (this); });
    return true;
}

CFrame* CView::getFrame () const
{
    const CView* view = this;
    // Walks to the root; a detached subtree whose root is not a frame gives nullptr.
    while (view->parentView)
        view = view->parentView;
    return const_cast<CView*> (view)->asFrame ();
}

void CView::setBackground (CBitmap* bitmap)
{
    background = bitmap;
    // Only marks the view dirty; invalidateDirtyViews later turns that into a repaint.
    setDirty (true);
}

void CView::setDisabledBackground (CBitmap* bitmap)
{
    disabledBackground = bitmap;
    setDirty (true);
}

CBitmap* CView::getDrawBackground () const
{
    // A bitmap whose file could not be read is no background: nothing to draw or fit to.
    if (!mouseEnabled && disabledBackground && disabledBackground->isLoaded ())
        return disabledBackground;
    return background && background->isLoaded () ? background.get () : nullptr;
}

void CView::setWantsIdle (bool state)
{
    if (wantsIdleFlag == state)
        return;
    wantsIdleFlag = state;
    // A detached view only records the flag; attached() registers it later.
    if (attachedFlag)
    {
        if (state)
            IdleViewUpdater::instance ().add (this);
        else
            IdleViewUpdater::instance ().remove (this);
    }
}

void CView::registerViewListener (IViewListener* listener)
{
    // Null and already registered listeners are ignored.
    if (listener && std::find (viewListeners.begin (), viewListeners.end (), listener) == viewListeners.end ())
        viewListeners.push_back (listener);
}

void CView::unregisterViewListener (IViewListener* listener)
{
    viewListeners.erase (std::remove (viewListeners.begin (), viewListeners.end (), listener), viewListeners.end ());
}

} // namespace VSTGUI

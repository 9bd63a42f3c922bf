/*
 * Acts as the root container between the platform window and the view tree. The platform...
 * methods take frame coordinates and pass them on to the container's mouse handlers or to keyboard
 * and wheel dispatch. invalidRect maps areas to device pixels, collects them in dirtyRects and,
 * once open has supplied a platform frame, forwards them to it. Keyboard events go to the focus
 * view, which setFocusView, a click outside it, or its removal can change.
 */
#include "vstgui/lib/cframe.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/platform/iplatformframe.h"
#include <cmath>

namespace VSTGUI {

int32_t CFrame::kDefaultKnobMode = kCircularMode;

CFrame::CFrame (const CRect& size, VSTGUIEditorInterface* editor)
: CViewContainer (CRect (CPoint (), size.getSize ())), editor (editor)
{
    // The frame is the root: it counts as attached, so that views added to it are attached.
    CViewContainer::attached (nullptr);
}

CFrame::~CFrame () noexcept
{
    // The window may already be gone when the owner forgets the frame without close().
    platformFrame = nullptr;
    // The focus is cleared before the views are removed, so a removed focus view no longer matches
    // in onViewRemoved and gets no looseFocus during teardown.
    focusView = nullptr;
    removeAll (true);
}

bool CFrame::open (IPlatformFrame* newPlatformFrame)
{
    if (!newPlatformFrame)
        return false;
    platformFrame = newPlatformFrame;
    // Stale areas from an earlier window are dropped, then invalid() queues a full repaint for the
    // new one.
    dirtyRects.clear ();
    invalid ();
    return true;
}

void CFrame::close ()
{
    // Dropped without looseFocus: the editor is going away, an open text field is discarded.
    focusView = nullptr;
    removeAll (true);
    platformFrame = nullptr;
    dirtyRects.clear ();
}

int32_t CFrame::getKnobMode () const
{
    const int32_t mode = editor ? editor->getKnobMode () : -1;
    // An editor answer of -1, or having no editor at all, falls back to kDefaultKnobMode.
    return mode == -1 ? kDefaultKnobMode : mode;
}

void CFrame::setFocusView (CView* view)
{
    if (view == focusView)
        return;
    if (view && view != this && view->getFrame () != this)
        return;
    // The field is set before looseFocus runs, and takeFocus is called only if the old view's
    // looseFocus did not move the focus somewhere else.
    CView* old = focusView;
    focusView = view;
    if (old)
        old->looseFocus ();
    if (view && focusView == view)
        view->takeFocus ();
}

bool CFrame::setZoom (double newZoom)
{
    // The negated test refuses NaN as well as zero and negative values; infinity is refused
    // separately.
    if (!(newZoom > 0.) || !std::isfinite (newZoom))
        return false;
    if (newZoom == zoom)
        return true;
    // The base size is taken at the old zoom. A frame 400 wide at zoom 2 has a base of 200 and
    // becomes 300 wide at zoom 1.5.
    const CCoord baseWidth = getWidth () / zoom;
    const CCoord baseHeight = getHeight () / zoom;
    zoom = newZoom;
    setTransform (CGraphicsTransform ().scale (zoom, zoom));
    setSize (baseWidth * zoom, baseHeight * zoom);
    invalid ();
    return true;
}

bool CFrame::setSize (CCoord width, CCoord height)
{
    if (!(width > 0.) || !(height > 0.))
        return false;
    setViewSize (CRect (0., 0., width, height));
    return true;
}

void CFrame::setViewSize (const CRect& rect, bool doInvalid)
{
    CRect r (rect);
    // The frame always sits at the origin; an unchanged size returns before the window is resized
    // or repainted.
    r.originize ();
    if (r == getViewSize ())
        return;
    CViewContainer::setViewSize (r, doInvalid);
    if (platformFrame)
        platformFrame->setSize (getViewSize ());
    invalid ();
}

void CFrame::idle () { invalidateDirtyViews (); }

void CFrame::invalidRect (const CRect& rect)
{
    if (!isVisible ())
        return;
    // The area is converted to device pixels, cut to the frame and made integral before it is
    // recorded.
    CRect r = getTransform ().transformed (rect);
    r.bound (getViewSize ());
    r.makeIntegral ();
    if (r.isEmpty ())
        return;
    dirtyRects.add (r);
    if (platformFrame)
        platformFrame->invalidRect (r);
}

// The view size is mapped back through the inverse, so invalidRect's forward transform gives the
// whole frame again.
void CFrame::invalid () { invalidRect (getTransform ().inverse ().transformed (getViewSize ())); }

std::vector<CRect> CFrame::takeDirtyRects () { return dirtyRects.take (); }

void CFrame::platformDrawRect (CDrawContext* context, const CRect& updateRect)
{
    if (!context)
        return;
    CRect r (updateRect);
    r.bound (getViewSize ());
    if (r.isEmpty ())
        return;
    // The state is saved first so the clip set here does not carry over into the next paint.
    context->saveGlobalState ();
    context->setClipRect (r);
    drawRect (context, r);
    context->restoreGlobalState ();
}

CMouseEventResult CFrame::platformOnMouseDown (CPoint& where, const CButtonState& buttons)
{
    // A click outside the focus view takes the focus away (an open text field commits).
    if (focusView && focusView != this)
    {
        CRect focusRect (focusView->getViewSize ());
        CPoint topLeft = focusRect.getTopLeft (), bottomRight = focusRect.getBottomRight ();
        focusView->localToFrame (topLeft);
        focusView->localToFrame (bottomRight);
        // The test is done in frame coordinates, using both corners of the focus view converted
        // with localToFrame.
        if (!CRect (topLeft, bottomRight - topLeft).pointInside (where))
            setFocusView (nullptr);
    }
    CPoint p (where);
    return onMouseDown (p, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved (CPoint& where, const CButtonState& buttons)
{
    CPoint p (where);
    if (getMouseDownView ())
        return onMouseMoved (p, buttons);
    // No drag: the pointer hovers. The top-most view under it hears of the move with the
    // modifiers only (as VSTGUI's frame tells the view under the mouse), so that an open popup
    // list can highlight the entry under the pointer.
    SharedPointer<CView> hovered (getViewAt (p, true));
    // The SharedPointer keeps the hovered view alive while it handles the move.
    if (!hovered)
        return kMouseEventNotHandled;
    hovered->frameToLocal (p);
    return hovered->onMouseMoved (p, CButtonState (buttons.getModifierState ()));
}

CMouseEventResult CFrame::platformOnMouseUp (CPoint& where, const CButtonState& buttons)
{
    CPoint p (where);
    return onMouseUp (p, buttons);
}

CMouseEventResult CFrame::platformOnMouseCancel () { return onMouseCancel (); }

void CFrame::platformOnEvent (Event& event)
{
    switch (event.type)
    {
        case EventType::MouseWheel:
            if (auto* wheel = dynamic_cast<MouseWheelEvent*> (&event))
                dispatchMouseWheelEvent (*wheel);
            break;
        case EventType::KeyDown:
        case EventType::KeyUp:
            if (auto* key = dynamic_cast<KeyboardEvent*> (&event))
                dispatchKeyboardEvent (*key);
            break;
        default: break;
    }
}

void CFrame::dispatchKeyboardEvent (KeyboardEvent& event)
{
    if (!focusView)
        return;
    SharedPointer<CView> target (focusView);
    // A text edit with an open platform field gets the key directly. Any other key passes from the
    // focus view up through its parents until one of them consumes it.
    if (auto* textEdit = dynamic_cast<CTextEdit*> (target.get ()); textEdit && textEdit->getPlatformTextEdit ())
    {
        textEdit->dispatchTextFieldKey (event);
        return;
    }
    for (CView* view = target; view && !event.consumed; view = view->getParentView ())
        view->onKeyboardEvent (event);
}

void CFrame::dispatchMouseWheelEvent (MouseWheelEvent& event) { onMouseWheelEvent (event); }

void CFrame::onViewRemoved (CView* view)
{
    if (view && view == focusView)
        setFocusView (nullptr);
}

bool CFrame::attached (CView* parent) { return CViewContainer::attached (parent); }

} // namespace VSTGUI

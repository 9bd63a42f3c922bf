/*
 * Implements the container. It keeps its children bottom to top in a vector and holds one
 * reference each, released by forget on removal with withForget and in the destructor.
 * parentToLocal subtracts the container's top-left and applies the inverse transform. Drawing and
 * invalidation apply the same mapping in the other direction. onMouseDown records the top-most
 * child that handles the press as mouseDownView, and later moves, ups and cancels go only to it.
 * removeView, removeAll and removed clear it. Attach and removal cascade to the children over
 * copies of the list.
 */
#include "vstgui/lib/cviewcontainer.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer (const CRect& size) : CView (size) {}

// The copy is not yet attached, so addView only sets each child's parent. A child whose newCopy
// returns nullptr is skipped, and a copy addView rejects is released.
CViewContainer::CViewContainer (const CViewContainer& other)
: CView (other), backgroundColor (other.backgroundColor), transform (other.transform)
{
    for (auto* child : other.children)
    {
        if (auto* copy = child->newCopy ())
        {
            if (!addView (copy))
                copy->forget ();
        }
    }
}

// Forgets every remaining child.
CViewContainer::~CViewContainer () noexcept { removeAll (true); }

bool CViewContainer::addView (CView* view) { return addView (view, nullptr); }

bool CViewContainer::addView (CView* view, CView* before)
{
    // Rejects null, a view that already has a parent, and the container itself.
    if (!view || view->getParentView () || view == this)
        return false;
    // A before that is not a child, including nullptr, yields end (), so the view goes on top.
    auto it = std::find (children.begin (), children.end (), before);
    children.insert (it, view);
    view->setParentView (this);
    if (isAttached ())
        view->attached (this);
    // Invalidated after attaching so the request can reach the frame.
    view->invalid ();
    return true;
}

bool CViewContainer::removeView (CView* view, bool withForget)
{
    auto it = std::find (children.begin (), children.end (), view);
    if (it == children.end ())
        return false;
    // The order matters. The drag is dropped first. The view is invalidated while it still has a
    // parent and is attached, since invalid does nothing otherwise. removed runs while the parent
    // still leads to the frame. The parent is cleared next, and forget comes last because it may
    // destroy the view.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    view->invalid ();
    if (view->isAttached ())
        view->removed (this);
    // removed() may have changed the list.
    it = std::find (children.begin (), children.end (), view);
    if (it != children.end ())
        children.erase (it);
    view->setParentView (nullptr);
    if (withForget)
        view->forget ();
    return true;
}

bool CViewContainer::removeAll (bool withForget)
{
    mouseDownView = nullptr;
    // Each pass removes the current front child through removeView.
    while (!children.empty ())
        removeView (children.front (), withForget);
    return true;
}

bool CViewContainer::changeViewZOrder (CView* view, uint32_t newIndex)
{
    auto it = std::find (children.begin (), children.end (), view);
    // newIndex counts positions after the view is taken out and must be below the child count.
    // With [A,B,C], changeViewZOrder (A, 2) gives [B,C,A].
    if (it == children.end () || newIndex >= children.size ())
        return false;
    children.erase (it);
    children.insert (children.begin () + newIndex, view);
    view->invalid ();
    return true;
}

bool CViewContainer::isChild (CView* view) const { return isChild (view, false); }

bool CViewContainer::isChild (CView* view, bool deep) const
{
    for (auto* child : children)
    {
        if (child == view)
            return true;
        if (deep)
        {
            if (auto* container = child->asViewContainer ())
            {
                if (container->isChild (view, true))
                    return true;
            }
        }
    }
    return false;
}

CView* CViewContainer::getView (uint32_t index) const
{
    return index < children.size () ? children[index] : nullptr;
}

CView* CViewContainer::getViewAt (const CPoint& where, bool deep) const
{
    CPoint p (where);
    // The point is converted once. A child container receives it in its own parent coordinates,
    // which are this container's local ones.
    parentToLocal (p);
    // Walks from the top-most child down and returns the first visible hit. With deep, the
    // innermost hit is returned, or the child container itself when none of its children is hit.
    for (auto it = children.rbegin (); it != children.rend (); ++it)
    {
        CView* child = *it;
        if (!child->isVisible () || !child->getViewSize ().pointInside (p))
            continue;
        if (deep)
        {
            if (auto* container = child->asViewContainer ())
            {
                if (auto* inner = container->getViewAt (p, true))
                    return inner;
            }
        }
        return child;
    }
    return nullptr;
}

void CViewContainer::forEachChild (const std::function<void (CView*)>& fn) const
{
    // fn runs over a snapshot taken before the first call, so it may add or remove children.
    const auto copy = children;
    for (auto* child : copy)
        fn (child);
}

void CViewContainer::setBackgroundColor (const CColor& color)
{
    if (backgroundColor == color)
        return;
    backgroundColor = color;
    setDirty (true);
}

void CViewContainer::setTransform (const CGraphicsTransform& t)
{
    if (transform == t)
        return;
    // Invalidating before and after repaints the area under both the old and the new transform.
    invalid ();
    transform = t;
    invalid ();
}

CPoint& CViewContainer::parentToLocal (CPoint& point) const
{
    // With a container at (100,50) and an identity transform, (110,60) becomes (10,10).
    point.offset (-getViewSize ().left, -getViewSize ().top);
    return transform.inverse ().transform (point);
}

CPoint& CViewContainer::localToParent (CPoint& point) const
{
    transform.transform (point);
    return point.offset (getViewSize ().left, getViewSize ().top);
}

void CViewContainer::invalidateDirtyViews ()
{
    if (!isVisible ())
        return;
    // A dirty container repaints its whole area and skips its children. A child container checks
    // its own dirty flag inside its own call.
    if (CView::isDirty ())
    {
        invalid ();
        return;
    }
    for (auto* child : children)
    {
        if (!child->isVisible ())
            continue;
        if (auto* container = child->asViewContainer ())
            container->invalidateDirtyViews ();
        else if (child->isDirty ())
            child->invalid ();
    }
}

void CViewContainer::draw (CDrawContext* context) { drawRect (context, getViewSize ()); }

void CViewContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
    // toParent maps local coordinates to parent ones. The clip is the update area in local space,
    // bounded by the current clip and by the container's local bounds.
    CGraphicsTransform toParent (transform);
    toParent.translate (getViewSize ().getTopLeft ());
    const CRect localUpdate = toParent.inverse ().transformed (updateRect);
    const CRect localBounds = transform.inverse ().transformed (CRect (CPoint (), getViewSize ().getSize ()));

    CDrawContext::Transform pushed (*context, toParent);
    CRect oldClip;
    context->getClipRect (oldClip);
    CRect clip (localUpdate);
    clip.bound (oldClip).bound (localBounds);
    if (!clip.isEmpty ())
    {
        context->saveGlobalState ();
        context->setClipRect (clip);
        drawBackgroundRect (context, clip);
        context->restoreGlobalState ();

        // Children are drawn bottom to top, each clipped to its own rect. Each child's alpha is
        // multiplied into the context's: 0.5 × 0.5 gives 0.25.
        for (auto* child : children)
        {
            if (!child->isVisible ())
                continue;
            CRect childClip (child->getViewSize ());
            childClip.bound (clip);
            if (childClip.isEmpty () || !child->checkUpdate (childClip))
                continue;
            context->saveGlobalState ();
            context->setClipRect (childClip);
            const float alpha = context->getGlobalAlpha ();
            context->setGlobalAlpha (alpha * child->getAlphaValue ());
            child->drawRect (context, childClip);
            context->restoreGlobalState ();
        }
    }
    // Cleared even when the clip was empty and nothing was drawn.
    setDirty (false);
}

void CViewContainer::drawBackgroundRect (CDrawContext* context, const CRect& rect)
{
    if (backgroundColor.alpha > 0)
    {
        context->setFillColor (backgroundColor);
        context->setDrawMode (kAliasing);
        // The colour is drawn only when it is not fully transparent.
        context->drawRect (rect, kDrawFilled);
    }
    if (auto* bitmap = getDrawBackground ())
        context->drawBitmap (bitmap, CRect (CPoint (), getViewSize ().getSize ()));
}

void CViewContainer::invalidRect (const CRect& rect)
{
    if (!isAttached () || !isVisible ())
        return;
    CGraphicsTransform toParent (transform);
    toParent.translate (getViewSize ().getTopLeft ());
    // rect is mapped from local to parent coordinates and cut to the view rect; an empty result is
    // dropped.
    CRect r = toParent.transformed (rect);
    r.bound (getViewSize ());
    if (!r.isEmpty () && getParentView ())
        getParentView ()->invalidRect (r);
}

// Overridden because CView::invalid would pass viewSize, which is in parent coordinates, to this
// invalidRect, which expects local ones.
void CViewContainer::invalid ()
{
    if (isAttached () && isVisible () && getParentView ())
        getParentView ()->invalidRect (getViewSize ());
}

CMouseEventResult CViewContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
    CPoint p (where);
    parentToLocal (p);
    // A snapshot, walked from the top down. The SharedPointer keeps each child alive through its
    // handler, and isChild skips children an earlier handler removed.
    const auto copy = children;
    for (auto it = copy.rbegin (); it != copy.rend (); ++it)
    {
        SharedPointer<CView> child (*it);
        if (!isChild (child) || !child->getMouseEnabled () || !child->isVisible () || !child->hitTest (p, buttons))
            continue;
        CPoint childPoint (p);
        const CMouseEventResult result = child->onMouseDown (childPoint, buttons);
        // NotHandled and NotImplemented fall through to the child below. Only kMouseEventHandled
        // captures the child. kMouseDownEventHandledButDontNeedMovedOrUpEvents is returned without
        // capture.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        if (result == kMouseEventHandled && isChild (child))
            mouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> view (mouseDownView);
    CPoint p (where);
    parentToLocal (p);
    const CMouseEventResult result = view->onMouseMoved (p, buttons);
    // Capture ends only if the handler did not already change mouseDownView.
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == view)
        mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp (CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> view (mouseDownView);
    // Cleared before the call so a new capture or a removal made inside the handler is not
    // overwritten afterwards.
    mouseDownView = nullptr;
    CPoint p (where);
    parentToLocal (p);
    return view->onMouseUp (p, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel ()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> view (mouseDownView);
    mouseDownView = nullptr;
    return view->onMouseCancel ();
}

void CViewContainer::clearMouseDownView (CView* view)
{
    if (mouseDownView == view)
        mouseDownView = nullptr;
}

void CViewContainer::onMouseWheelEvent (MouseWheelEvent& event)
{
    const CPoint saved = event.mousePosition;
    CPoint p (saved);
    parentToLocal (p);
    const auto copy = children;
    for (auto it = copy.rbegin (); it != copy.rend (); ++it)
    {
        SharedPointer<CView> child (*it);
        if (!child->getMouseEnabled () || !child->isVisible () || !child->hitTest (p))
            continue;
        // The child gets the local position, and the caller's original is restored afterwards.
        event.mousePosition = p;
        child->onMouseWheelEvent (event);
        event.mousePosition = saved;
        // Returns after the first hit whatever the child did with the event.
        return; // only the top-most view under the pointer gets the wheel
    }
}

bool CViewContainer::hitTest (const CPoint& where, const CButtonState& buttons)
{
    return CView::hitTest (where, buttons);
}

bool CViewContainer::attached (CView* parent)
{
    // The base call fails when already attached, so the children are not attached twice.
    if (!CView::attached (parent))
        return false;
    const auto copy = children;
    for (auto* child : copy)
        child->attached (this);
    return true;
}

bool CViewContainer::removed (CView* parent)
{
    if (!isAttached ())
        return false;
    // Children are removed first, while the container is still attached and linked to the frame,
    // then the container itself.
    mouseDownView = nullptr;
    const auto copy = children;
    for (auto* child : copy)
        child->removed (this);
    return CView::removed (parent);
}

CPoint& CViewContainer::frameToLocal (CPoint& point) const
{
    // The parent first maps the frame point into its own local space, which is this container's
    // parent space. parentToLocal then takes it into local coordinates.
    if (getParentView ())
        getParentView ()->frameToLocal (point);
    return parentToLocal (point);
}

CPoint& CViewContainer::localToFrame (CPoint& point) const
{
    // The inverse order of frameToLocal: this container's own mapping first, then the parent's.
    localToParent (point);
    if (getParentView ())
        getParentView ()->localToFrame (point);
    return point;
}

} // namespace VSTGUI

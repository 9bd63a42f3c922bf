#pragma once
// CViewContainer: a view that holds child views. Children's rectangles are in the container's
// own coordinates: (0, 0) is the container's top-left corner, mapped through its transform.
// The container draws its background and then its children, each clipped to its rectangle, and
// routes mouse and wheel events to the top-most child under the point.

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cgraphicstransform.h"
#include "vstgui/lib/cview.h"
#include <functional>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView
{
public:
    explicit CViewContainer (const CRect& size);
    /// Copies the container's settings and a copy (newCopy) of every child.
    CViewContainer (const CViewContainer& other);
    ~CViewContainer () noexcept override;

    // Children [UI thread]
    /// Adds the view on top of the others and takes over the caller's reference. False (and
    /// the reference is still the caller's) for null or a view that already has a parent.
    virtual bool addView (CView* view);
    /// Adds the view below `before` (on top when `before` is not a child).
    virtual bool addView (CView* view, CView* before);
    /// Takes the view out; forgets it when withForget (the default).
    virtual bool removeView (CView* view, bool withForget = true);
    virtual bool removeAll (bool withForget = true);
    virtual bool changeViewZOrder (CView* view, uint32_t newIndex);
    bool isChild (CView* view) const;
    /// With deep, also children of child containers.
    bool isChild (CView* view, bool deep) const;
    uint32_t getNbViews () const { return static_cast<uint32_t> (children.size ()); }
    /// The child at index (0 = bottom-most), or nullptr.
    CView* getView (uint32_t index) const;
    /// The top-most visible child (deep: the deepest view) under where, in this container's
    /// parent coordinates.
    CView* getViewAt (const CPoint& where, bool deep = false) const;
    /// Calls fn for every child, bottom to top.
    void forEachChild (const std::function<void (CView*)>& fn) const;

    // Background [UI thread]
    virtual void setBackgroundColor (const CColor& color);
    const CColor& getBackgroundColor () const { return backgroundColor; }

    // Transform of the children [UI thread]
    virtual void setTransform (const CGraphicsTransform& t);
    const CGraphicsTransform& getTransform () const { return transform; }
    /// Maps a point from this container's parent coordinates to its children's, and back.
    CPoint& parentToLocal (CPoint& point) const;
    CPoint& localToParent (CPoint& point) const;

    /// Turns every dirty view below this container into an invalid area of the frame.
    void invalidateDirtyViews ();

    // CView
    void draw (CDrawContext* context) override;
    void drawRect (CDrawContext* context, const CRect& updateRect) override;
    /// Draws the background colour, then the background bitmap, inside rect (local coordinates).
    virtual void drawBackgroundRect (CDrawContext* context, const CRect& rect);
    /// rect is in this container's own (children's) coordinates.
    void invalidRect (const CRect& rect) override;
    void invalid () override;
    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel () override;
    void onMouseWheelEvent (MouseWheelEvent& event) override;
    bool hitTest (const CPoint& where, const CButtonState& buttons = CButtonState ()) override;
    bool attached (CView* parent) override;
    bool removed (CView* parent) override;
    CPoint& frameToLocal (CPoint& point) const override;
    CPoint& localToFrame (CPoint& point) const override;
    CViewContainer* asViewContainer () override { return this; }
    const CViewContainer* asViewContainer () const override { return this; }
    CView* newCopy () const override { return new CViewContainer (*this); }

    /// The child that receives move and up events of the current drag, or nullptr.
    CView* getMouseDownView () const { return mouseDownView; }

protected:
    /// Drops the child's drag without cancelling it (the child is going away).
    void clearMouseDownView (CView* view);

private:
    std::vector<CView*> children;
    CColor backgroundColor {kTransparentCColor};
    CGraphicsTransform transform;
    CView* mouseDownView {nullptr};
};

} // namespace VSTGUI

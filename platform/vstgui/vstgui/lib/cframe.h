#pragma once
// CFrame: the root container of an editor's view tree. It owns the tree, holds the focus view,
// captures the mouse during a drag (through the containers), routes keys to the focus view, zooms
// the whole tree through its transform, and collects the areas to redraw for its platform frame.
//
// Coordinates: the frame's own rectangle is in device pixels with its top-left at (0, 0); its
// children are laid out at zoom 1 and mapped to pixels by the zoom transform.

#include "vstgui/lib/cinvalidrectlist.h"
#include "vstgui/lib/cviewcontainer.h"
#include <vector>

namespace VSTGUI {

enum CKnobMode
{
    kCircularMode = 0,
    kRelativCircularMode,
    kLinearMode
};

/// What a frame asks of the editor that owns it.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface () noexcept = default;
    virtual void doIdleStuff () {}
    /// The host's knob mode (a CKnobMode), or -1 for the frame's default.
    virtual int32_t getKnobMode () const { return -1; }
    virtual void beginEdit (int32_t index) { (void)index; }
    virtual void endEdit (int32_t index) { (void)index; }
    virtual CFrame* getFrame () const { return frame; }

protected:
    CFrame* frame {nullptr};
};

class CFrame : public CViewContainer
{
public:
    /// size: the frame at zoom 1 (its top-left is moved to the origin).
    CFrame (const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame () noexcept override;

    /// [UI thread] Connects the window; the frame invalidates through it from now on.
    bool open (IPlatformFrame* platformFrame);
    /// [UI thread] Removes every view and drops the platform frame; the owner then forgets the frame.
    void close ();
    IPlatformFrame* getPlatformFrame () const { return platformFrame; }
    VSTGUIEditorInterface* getEditor () const { return editor; }
    void setEditor (VSTGUIEditorInterface* newEditor) { editor = newEditor; }

    // Knob mode
    /// The editor's knob mode, or kDefaultKnobMode when the editor reports -1 or there is none.
    int32_t getKnobMode () const;
    static int32_t kDefaultKnobMode;

    // Focus [UI thread]
    /// Makes view the focus view: the old one gets looseFocus, the new one takeFocus.
    void setFocusView (CView* view);
    CView* getFocusView () const { return focusView; }

    // Zoom [UI thread]
    /// Scales the whole tree by zoom (> 0) and resizes the frame (and its window) to match.
    bool setZoom (double zoom);
    double getZoom () const { return zoom; }
    /// Resizes the frame (device pixels); false when the size is empty.
    bool setSize (CCoord width, CCoord height);

    // Redraw [UI thread]
    /// Turns dirty views into invalid areas (the editor runs it on a timer).
    void idle ();
    /// rect in the frame's children coordinates (zoom 1); collected in device pixels.
    void invalidRect (const CRect& rect) override;
    void invalid () override;
    /// The areas invalidated since the last call (device pixels), merged where they overlap.
    std::vector<CRect> takeDirtyRects ();
    bool hasDirtyRects () const { return !dirtyRects.empty (); }
    /// Draws the tree inside updateRect (device pixels) on a context whose transform maps device
    /// pixels to the surface.
    void platformDrawRect (CDrawContext* context, const CRect& updateRect);

    // Input from the platform, in device pixels [UI thread]
    CMouseEventResult platformOnMouseDown (CPoint& where, const CButtonState& buttons);
    /// During a drag to the view that took the press; otherwise to the top-most view under the
    /// pointer, with the modifiers only.
    CMouseEventResult platformOnMouseMoved (CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp (CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseCancel ();
    /// Wheel (to the view under event.mousePosition) and keys (to the open text field, then the
    /// focus view and its parents). Sets event.consumed when a view took it.
    void platformOnEvent (Event& event);
    /// Keys: the open text field of the focus view first, then the focus view and its parents.
    void dispatchKeyboardEvent (KeyboardEvent& event);
    void dispatchMouseWheelEvent (MouseWheelEvent& event);

    /// Called by a view leaving the tree: drops it as focus view and from the drag.
    void onViewRemoved (CView* view);

    // CView
    bool attached (CView* parent) override;
    CFrame* asFrame () override { return this; }
    CView* newCopy () const override { return nullptr; }
    void setViewSize (const CRect& rect, bool invalid = true) override;

private:
    IPlatformFrame* platformFrame {nullptr};
    VSTGUIEditorInterface* editor {nullptr};
    CView* focusView {nullptr};
    double zoom {1.};
    CInvalidRectList dirtyRects;
};

} // namespace VSTGUI

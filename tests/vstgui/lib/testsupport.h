#pragma once
// Small helpers shared by the GUI layer tests: a listener that records what a control tells it,
// a platform frame that records what the frame asks of the window, and a view that records mouse
// input.

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/platform/iplatformframe.h"
#include <string>
#include <vector>

namespace VSTGUI::test {

/// Records "begin", "value <v>" and "end" for every call of the control's listener.
class RecordingListener : public IControlListener
{
public:
    void valueChanged (CControl* control) override
    {
        calls.push_back ("value " + std::to_string (control->getValue ()));
    }
    void controlBeginEdit (CControl*) override { calls.push_back ("begin"); }
    void controlEndEdit (CControl*) override { calls.push_back ("end"); }
    void controlTagWillChange (CControl* c) override { calls.push_back ("tag will " + std::to_string (c->getTag ())); }
    void controlTagDidChange (CControl* c) override { calls.push_back ("tag did " + std::to_string (c->getTag ())); }

    std::vector<std::string> calls;
};

class RecordingPlatformFrame : public IPlatformFrame
{
public:
    bool invalidRect (const CRect& rect) override
    {
        invalidated.push_back (rect);
        return true;
    }
    bool getSize (CRect& s) const override
    {
        s = size;
        return true;
    }
    bool setSize (const CRect& newSize) override
    {
        size = newSize;
        ++resizes;
        return true;
    }
    void onTextFieldOpened (CTextEdit*, const CRect& rect) override { openedAt.push_back (rect); }
    void onTextFieldClosed (CTextEdit*) override { ++closed; }

    CRect size;
    int resizes {0};
    std::vector<CRect> invalidated;
    std::vector<CRect> openedAt;
    int closed {0};
};

/// Remembers the points and calls it received; answers with a configurable result.
class MouseRecorderView : public CView
{
public:
    explicit MouseRecorderView (const CRect& r, CMouseEventResult downResult = kMouseEventHandled)
    : CView (r), downResult (downResult)
    {
    }
    CMouseEventResult onMouseDown (CPoint& where, const CButtonState&) override
    {
        log.push_back ("down");
        points.push_back (where);
        return downResult;
    }
    CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override
    {
        log.push_back ("moved");
        points.push_back (where);
        movedButtons.push_back (buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp (CPoint& where, const CButtonState&) override
    {
        log.push_back ("up");
        points.push_back (where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel () override
    {
        log.push_back ("cancel");
        return kMouseEventHandled;
    }
    void onMouseWheelEvent (MouseWheelEvent& event) override
    {
        log.push_back ("wheel");
        points.push_back (event.mousePosition);
        event.consumed = true;
    }

    CMouseEventResult downResult;
    std::vector<std::string> log;
    std::vector<CPoint> points;
    std::vector<CButtonState> movedButtons;
};

/// An editor that reports a fixed knob mode.
class KnobModeEditor : public VSTGUIEditorInterface
{
public:
    explicit KnobModeEditor (int32_t mode) : mode (mode) {}
    int32_t getKnobMode () const override { return mode; }
    int32_t mode;
};

inline KeyboardEvent keyDown (VirtualKey virt)
{
    KeyboardEvent e;
    e.virt = virt;
    return e;
}

inline KeyboardEvent typed (char32_t character)
{
    KeyboardEvent e;
    e.character = character;
    return e;
}

} // namespace VSTGUI::test

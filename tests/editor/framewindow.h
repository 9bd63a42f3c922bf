#pragma once
// An X11 frame of a few views in a top-level window of the test's own connection, driven by the
// test itself: the run loop takes the frame's descriptors and never calls back.

#include "editorfixture.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/linux/x11frame.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace editortest {

/// Takes the frame's descriptors and never calls back: the test drives the frame itself.
class SilentRunLoop : public VSTGUI::X11::IRunLoop
{
public:
    bool registerEventHandler (int, VSTGUI::X11::IEventHandler*) override { return true; }
    void unregisterEventHandler (VSTGUI::X11::IEventHandler*) override {}
};

/// An X11 frame of the given views in a top-level window of the test's own connection.
template <typename TestBase>
class FrameInWindow : public TestBase
{
protected:
    void openFrame (const VSTGUI::CRect& size, std::initializer_list<VSTGUI::CView*> views,
                    VSTGUI::X11::Frame::Copies copies = VSTGUI::X11::Frame::Copies::sharedMemoryWherePossible)
    {
        display = openDisplay ();
        ASSERT_NE (display, nullptr);
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (size.getWidth ()),
                                      static_cast<unsigned> (size.getHeight ()), 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);
        frame = VSTGUI::makeOwned<VSTGUI::CFrame> (size, nullptr);
        for (VSTGUI::CView* view : views)
            frame->addView (view);
        std::string error;
        window = VSTGUI::X11::Frame::create (frame, parent, &loop, error, copies);
        ASSERT_NE (window, nullptr) << error;
        frame->open (window.get ());
    }
    void TearDown () override
    {
        if (frame)
            frame->close ();
        window.reset ();
        if (display)
        {
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }
    }

    Display* display = nullptr;
    Window parent = 0;
    SilentRunLoop loop;
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame;
    std::unique_ptr<VSTGUI::X11::Frame> window;
};

} // namespace editortest

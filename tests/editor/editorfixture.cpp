/*
 * Runs each test against a real X server with an in-process editor. SetUp connects to the display,
 * creates and initializes the controller, and installs a component handler that also serves as the
 * plug frame and hands out the test run loop. open creates the view, gives it the handler as
 * frame, makes one mapped parent window sized to the view, attaches and pumps; close undoes this
 * in reverse, and TearDown calls it before terminating the controller. The input helpers build
 * zeroed X events, send them with XSendEvent to the parent's first child, which is the editor's
 * window, and pump so each is handled before returning.
 */
#include "editorfixture.h"

#include "vstgui/plugin-bindings/utf16text.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdlib>
#include <cstring>

namespace editortest {

using namespace Steinberg;

Display* openDisplay ()
{
    // An X server started without -noreset resets when its last client leaves, and refuses
    // connections meanwhile: a test that starts just then tries again.
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        // XOpenDisplay with a null name uses DISPLAY; 40 tries 50 ms apart wait about two seconds
        // before giving up.
        if (Display* d = XOpenDisplay (nullptr))
            return d;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return nullptr;
}

void InProcessEditor::SetUp ()
{
    // Without DISPLAY the test is skipped, not failed.
    if (!std::getenv ("DISPLAY"))
        GTEST_SKIP () << "no X display (run under xvfb-run)";
    display = openDisplay ();
    ASSERT_NE (display, nullptr);
    controller = Steinberg::owned (new tolvane::VMEQ_Controller);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);
    // The handler is both component handler and plug frame, and its frame hands out the test loop
    // as run loop, so the editor's descriptors and timers land where pump runs them.
    handler.setActsAsFrame (true);
    handler.setRunLoop (&loop);
    controller->setComponentHandler (&handler);
}

void InProcessEditor::TearDown ()
{
    // close comes first, so the view lets go of the handler before the controller terminates.
    close ();
    if (controller)
    {
        controller->setComponentHandler (nullptr);
        controller->terminate ();
        controller = nullptr;
    }
    if (display)
    {
        // The parent window is destroyed before the connection that created it closes.
        if (parent)
            XDestroyWindow (display, parent);
        XCloseDisplay (display);
        display = nullptr;
        parent = 0;
    }
}

void InProcessEditor::open ()
{
    view = controller->createView ("editor");
    ASSERT_NE (view, nullptr);
    editor = dynamic_cast<VSTGUI::VST3Editor*> (view);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (view->setFrame (&handler), kResultTrue);
    ViewRect size;
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    // The parent is created once per test, sized to the view on the first open, and reused by
    // every later open.
    if (!parent)
    {
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (size.getWidth ()),
                                      static_cast<unsigned> (size.getHeight ()), 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);
    }
    ASSERT_EQ (view->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (parent)), kPlatformTypeX11EmbedWindowID),
               kResultOk)
        << editor->getLastOpenError ();
    // Tells close whether removed is still owed.
    isAttached = true;
    pump ();
}

void InProcessEditor::close ()
{
    if (!view)
        return;
    if (isAttached)
    {
        EXPECT_EQ (view->removed (), kResultOk);
    }
    isAttached = false;
    view->setFrame (nullptr);
    view->release ();
    view = nullptr;
    editor = nullptr;
}

void InProcessEditor::pump (int ms)
{
    // XSync makes the server handle every request sent so far, so sent events are queued before
    // the loop looks; the last pump handles what the timers produced.
    XSync (display, False);
    loop.pump (0);
    if (ms > 0)
        loop.runFor (ms);
    loop.pump (0);
}

Window InProcessEditor::pluginWindow () const
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!parent || !XQueryTree (display, parent, &root, &up, &children, &count))
        return 0;
    // The first child is the editor's window; the result is 0 when the parent has none or the
    // query fails.
    const Window child = count ? children[0] : 0;
    if (children)
        XFree (children);
    return child;
}

void InProcessEditor::windowSize (Window w, unsigned& width, unsigned& height) const
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned border = 0, depth = 0;
    // Zeroed first, so a failed XGetGeometry reports 0 by 0.
    width = height = 0;
    XGetGeometry (display, w, &root, &x, &y, &width, &height, &border, &depth);
}

void InProcessEditor::send (XEvent& event, long mask)
{
    const Window target = pluginWindow ();
    ASSERT_NE (target, 0u);
    event.xany.window = target;
    event.xany.display = display;
    // XSendEvent returns zero when it cannot convert the event to the wire format.
    ASSERT_NE (XSendEvent (display, target, False, mask, &event), 0);
    // Pumping here means the event has been handled by the time send returns.
    pump ();
}

void InProcessEditor::sendButton (int type, long mask, VSTGUI::CPoint where, unsigned button, unsigned state,
                                  unsigned long time)
{
    XEvent event;
    std::memset (&event, 0, sizeof (event));
    event.type = type;
    event.xbutton.x = static_cast<int> (where.x);
    event.xbutton.y = static_cast<int> (where.y);
    event.xbutton.button = button;
    event.xbutton.state = state;
    event.xbutton.time = time;
    event.xbutton.same_screen = True;
    send (event, mask);
}

void InProcessEditor::press (VSTGUI::CPoint where, unsigned button, unsigned state, unsigned long time)
{
    sendButton (ButtonPress, ButtonPressMask, where, button, state, time);
}

void InProcessEditor::release (VSTGUI::CPoint where, unsigned button, unsigned state, unsigned long time)
{
    sendButton (ButtonRelease, ButtonReleaseMask, where, button, state, time);
}

void InProcessEditor::motion (VSTGUI::CPoint where, unsigned state, unsigned long time)
{
    XEvent event;
    std::memset (&event, 0, sizeof (event));
    event.type = MotionNotify;
    event.xmotion.x = static_cast<int> (where.x);
    event.xmotion.y = static_cast<int> (where.y);
    event.xmotion.state = state;
    event.xmotion.time = time;
    event.xmotion.same_screen = True;
    send (event, PointerMotionMask);
}

void InProcessEditor::key (unsigned long keysym)
{
    for (bool down : {true, false})
    {
        XEvent event;
        std::memset (&event, 0, sizeof (event));
        event.type = down ? KeyPress : KeyRelease;
        event.xkey.keycode = XKeysymToKeycode (display, keysym);
        event.xkey.same_screen = True;
        // A keycode of 0 means the keysym has no key in the server's keymap.
        ASSERT_NE (event.xkey.keycode, 0u) << keysym;
        send (event, down ? KeyPressMask : KeyReleaseMask);
    }
}

std::string InProcessEditor::parameterText (Vst::ParamID id) const
{
    Vst::String128 text {};
    // The text the controller itself gives for the value it now holds, converted from UTF-16 to
    // UTF-8.
    controller->getParamStringByValue (id, controller->getParamNormalized (id), text);
    return VSTGUI::utf16ToUtf8 (text);
}

} // namespace editortest

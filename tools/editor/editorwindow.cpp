/*
 * Embeds the controller's "editor" view in an X11 top-level window and drives it from the tool.
 * open connects to the display, creates and checks the view, and hooks the host frame's resize
 * requests so they resize the top window. It then creates and maps that window and attaches the
 * view to it. pump flushes X, runs the instance's UI and run loop, and drains X events, watching
 * for the window manager's close request. The send functions synthesize pointer and key events for
 * the plug-in's child window, and screenshot writes the top window's pixels to a PNG through
 * cairo. The destructor undoes open's steps in reverse.
 */
#include "editorwindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <cstring>

namespace vmeqeditor {

using namespace Steinberg;

std::unique_ptr<EditorWindow> EditorWindow::open (vmeqhost::PluginInstance& instance, std::string& error)
{
    // Held in a unique_ptr, so each early return runs the destructor. That destructor checks
    // plugView, attached, hostDisplay and topWindow before undoing each one.
    std::unique_ptr<EditorWindow> editor (new EditorWindow (instance));
    // A server started without -noreset refuses connections while it resets after its last
    // client left: try again for about two seconds.
    for (int attempt = 0; attempt < 40 && !editor->hostDisplay; ++attempt)
    {
        editor->hostDisplay = XOpenDisplay (nullptr);
        // It sleeps only after a failed attempt, so a display that answers at once costs no wait.
        if (!editor->hostDisplay)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    if (!editor->hostDisplay)
    {
        error = "cannot open the X display (is DISPLAY set?)";
        return nullptr;
    }
    // The view reference this returns belongs to the window and is released in the destructor.
    editor->plugView = instance.controller ()->createView ("editor");
    if (!editor->plugView)
    {
        error = "the controller made no editor";
        return nullptr;
    }
    if (editor->plugView->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the editor does not support X11EmbedWindowID";
        return nullptr;
    }
    IPlugFrame* frame = instance.beginEditorFrame ();
    auto* hostFrame = static_cast<vmeqhost::PlugFrame*> (frame);
    EditorWindow* self = editor.get ();
    // The handler records the new size for screenshot and resizes the top window to match,
    // returning true to accept. It holds a raw self pointer, so the destructor clears it before
    // the window goes.
    hostFrame->setResizeHandler ([self] (const ViewRect& r) {
        self->currentWidth = r.getWidth ();
        self->currentHeight = r.getHeight ();
        XResizeWindow (self->hostDisplay, self->topWindow, static_cast<unsigned> (r.getWidth ()),
                       static_cast<unsigned> (r.getHeight ()));
        XFlush (self->hostDisplay);
        return true;
    });
    // The frame is set before getSize and attached, so the view can ask to resize from then on.
    editor->plugView->setFrame (frame);
    ViewRect size;
    if (editor->plugView->getSize (&size) != kResultTrue || size.getWidth () <= 0 || size.getHeight () <= 0)
    {
        error = "the editor reports no size";
        return nullptr;
    }
    editor->currentWidth = size.getWidth ();
    editor->currentHeight = size.getHeight ();
    Display* d = editor->hostDisplay;
    // The window takes the size the view reports, at the root's origin, with a black border and
    // background.
    editor->topWindow = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, static_cast<unsigned> (size.getWidth ()),
                                             static_cast<unsigned> (size.getHeight ()), 0, BlackPixel (d, DefaultScreen (d)),
                                             BlackPixel (d, DefaultScreen (d)));
    XStoreName (d, editor->topWindow, "Velmora EQ");
    Atom deleteAtom = XInternAtom (d, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW set, the close button arrives as a ClientMessage that pump turns into
    // closing, instead of the window manager ending the connection.
    XSetWMProtocols (d, editor->topWindow, &deleteAtom, 1);
    editor->deleteAtom = deleteAtom;
    XMapWindow (d, editor->topWindow);
    // The window must exist on the server before the plug-in embeds into it.
    XSync (d, False);
    // The X window ID is passed as a pointer-sized integer, the form X11EmbedWindowID takes.
    const tresult result = editor->plugView->attached (
        reinterpret_cast<void*> (static_cast<uintptr_t> (editor->topWindow)), kPlatformTypeX11EmbedWindowID);
    if (result != kResultOk)
    {
        error = "attached() answered " + vmeqhost::resultName (result);
        return nullptr;
    }
    // From here the destructor calls removed () before setFrame (nullptr).
    editor->attached = true;
    // Processes the events attaching caused before open returns.
    editor->pump (0);
    return editor;
}

EditorWindow::~EditorWindow ()
{
    if (plugView)
    {
        if (attached)
            plugView->removed ();
        plugView->setFrame (nullptr);
        plugView->release ();
    }
    // The frame is fetched again only to clear the resize handler, so it cannot reach this window
    // once it is gone.
    auto* hostFrame = static_cast<vmeqhost::PlugFrame*> (instance.beginEditorFrame ());
    hostFrame->setResizeHandler (nullptr);
    instance.endEditorFrame ();
    if (hostDisplay)
    {
        if (topWindow)
            XDestroyWindow (hostDisplay, topWindow);
        XCloseDisplay (hostDisplay);
    }
}

unsigned long EditorWindow::pluginWindow () const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree (hostDisplay, topWindow, &root, &parent, &children, &count))
        return 0;
    // The first child of the top window is taken as the plug-in's window. A failed query or a
    // window with no children gives 0.
    const unsigned long child = count > 0 ? children[0] : 0;
    if (children)
        XFree (children);
    return child;
}

void EditorWindow::pump (int ms)
{
    // Requests are flushed, the UI is pumped, the run loop runs if ms > 0, and the UI is pumped
    // again, so work the run loop started is handled before events are drained.
    XSync (hostDisplay, False);
    instance.pumpUI (0);
    if (ms > 0)
        instance.runLoop ().runFor (ms);
    instance.pumpUI (0);
    while (XPending (hostDisplay) > 0)
    {
        XEvent event;
        XNextEvent (hostDisplay, &event);
        // data.l[0] carries the protocol atom. Only the delete request has an effect; every other
        // event is dropped.
        if (event.type == ClientMessage && static_cast<unsigned long> (event.xclient.data.l[0]) == deleteAtom)
            closing = true;
    }
}

bool EditorWindow::sendEvent (void* event, long mask)
{
    // Events go to the plug-in's child window, not the top window. Without a child nothing is
    // sent.
    const Window target = pluginWindow ();
    if (!target)
        return false;
    auto* e = static_cast<XEvent*> (event);
    e->xany.window = target;
    e->xany.display = hostDisplay;
    // With propagate False the event goes only to that window. The XSync that follows makes sure
    // it has reached the server before the result returns.
    const bool sent = XSendEvent (hostDisplay, target, False, mask, e) != 0;
    XSync (hostDisplay, False);
    return sent;
}

bool EditorWindow::sendButton (int x, int y, unsigned int button, bool press, unsigned int state, unsigned long time)
{
    XEvent event;
    // Zeroing leaves every field not set below at 0.
    std::memset (&event, 0, sizeof (event));
    event.type = press ? ButtonPress : ButtonRelease;
    auto& b = event.xbutton;
    b.root = DefaultRootWindow (hostDisplay);
    b.time = time;
    b.x = x;
    b.y = y;
    b.x_root = x;
    b.y_root = y;
    b.state = state;
    b.button = button;
    b.same_screen = True;
    return sendEvent (&event, press ? ButtonPressMask : ButtonReleaseMask);
}

bool EditorWindow::sendMotion (int x, int y, unsigned int state, unsigned long time)
{
    XEvent event;
    std::memset (&event, 0, sizeof (event));
    event.type = MotionNotify;
    auto& m = event.xmotion;
    m.root = DefaultRootWindow (hostDisplay);
    m.time = time;
    m.x = x;
    m.y = y;
    m.x_root = x;
    m.y_root = y;
    m.state = state;
    m.same_screen = True;
    return sendEvent (&event, PointerMotionMask);
}

bool EditorWindow::sendKey (unsigned long keysym, bool press, unsigned int state)
{
    XEvent event;
    std::memset (&event, 0, sizeof (event));
    event.type = press ? KeyPress : KeyRelease;
    auto& k = event.xkey;
    k.root = DefaultRootWindow (hostDisplay);
    // Key events carry CurrentTime instead of a caller's timestamp.
    k.time = CurrentTime;
    k.state = state;
    k.keycode = XKeysymToKeycode (hostDisplay, keysym);
    k.same_screen = True;
    // A keysym with no keycode on the current keyboard is refused without sending anything.
    if (k.keycode == 0)
        return false;
    return sendEvent (&event, press ? KeyPressMask : KeyReleaseMask);
}

bool EditorWindow::screenshot (const std::string& path, std::string& error)
{
    XSync (hostDisplay, False);
    // Captures currentWidth x currentHeight, which the resize handler keeps equal to the top
    // window's size.
    XImage* image = XGetImage (hostDisplay, topWindow, 0, 0, static_cast<unsigned> (currentWidth),
                               static_cast<unsigned> (currentHeight), AllPlanes, ZPixmap);
    if (!image)
    {
        error = "XGetImage failed";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, image->width, image->height);
    // The surface is flushed before its pixels are written directly, and marked dirty after.
    cairo_surface_flush (surface);
    unsigned char* data = cairo_image_surface_get_data (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    const unsigned long rmask = image->red_mask, gmask = image->green_mask, bmask = image->blue_mask;
    // Shifts the mask down to its lowest set bit and scales the field to 0..255. With a 5-bit mask
    // 0xF800, a field of 31 gives 255 and one of 16 gives 16 * 255 / 31 = 131.
    auto channel = [] (unsigned long pixel, unsigned long mask) -> uint32_t {
        // A zero mask would make the shift loop endless, so that channel reads 0.
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1ul))
            ++shift;
        const unsigned long bits = mask >> shift;
        const unsigned long value = (pixel & mask) >> shift;
        return static_cast<uint32_t> (value * 255ul / bits);
    };
    for (int y = 0; y < image->height; ++y)
    {
        // Rows are addressed by cairo's stride, which can exceed width * 4.
        auto* row = reinterpret_cast<uint32_t*> (data + y * stride);
        for (int x = 0; x < image->width; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            // RGB24 stores each pixel as a native 32-bit value with red in bits 16 to 23 and the
            // top byte unused.
            row[x] = (channel (p, rmask) << 16) | (channel (p, gmask) << 8) | channel (p, bmask);
        }
    }
    cairo_surface_mark_dirty (surface);
    XDestroyImage (image);
    const bool ok = cairo_surface_write_to_png (surface, path.c_str ()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy (surface);
    // Only a failed PNG write sets this error; the XImage and the surface are already freed either
    // way.
    if (!ok)
        error = "cannot write " + path;
    return ok;
}

} // namespace vmeqeditor

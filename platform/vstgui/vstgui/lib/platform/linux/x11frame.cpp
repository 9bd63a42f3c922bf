#include "vstgui/lib/platform/linux/x11frame.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/events.h"
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

// X11 defines None as a macro; VSTGUI uses it as an enumerator.
namespace { constexpr unsigned long kXNone = None; }
#undef None

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VSTGUI {
namespace X11 {

namespace {

/// Catches X errors while the window is made: a bad parent id must not end the host.
int gCaughtError = 0;
int catchError (Display*, XErrorEvent* event)
{
    gCaughtError = event->error_code;
    return 0;
}

class ErrorTrap
{
public:
    explicit ErrorTrap (Display* display) : display (display)
    {
        gCaughtError = 0;
        previous = XSetErrorHandler (catchError);
    }
    ~ErrorTrap () { XSetErrorHandler (previous); }
    /// Waits for the server to answer every request so far; the first error caught, or 0.
    int sync ()
    {
        XSync (display, False);
        return gCaughtError;
    }

private:
    Display* display;
    int (*previous) (Display*, XErrorEvent*) {nullptr};
};

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask | EnterWindowMask |
                            LeaveWindowMask | FocusChangeMask;

uint32_t modifierBits (unsigned int xState)
{
    uint32_t bits = 0;
    if (xState & ShiftMask)
        bits |= kShift;
    if (xState & ControlMask)
        bits |= kControl;
    if (xState & Mod1Mask)
        bits |= kAlt;
    return bits;
}

Modifiers modifiersOf (unsigned int xState)
{
    return eventModifiersFromButtonState (CButtonState (modifierBits (xState)));
}

uint32_t heldButtons (unsigned int xState)
{
    uint32_t bits = 0;
    if (xState & Button1Mask)
        bits |= kLButton;
    if (xState & Button2Mask)
        bits |= kMButton;
    if (xState & Button3Mask)
        bits |= kRButton;
    return bits;
}

uint32_t buttonBit (unsigned int button)
{
    switch (button)
    {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        default: return 0;
    }
}

VirtualKey virtualKeyOf (KeySym sym)
{
    switch (sym)
    {
        case XK_BackSpace: return VirtualKey::Back;
        case XK_Tab: return VirtualKey::Tab;
        case XK_Return: return VirtualKey::Return;
        case XK_KP_Enter: return VirtualKey::Enter;
        case XK_Escape: return VirtualKey::Escape;
        case XK_Home: return VirtualKey::Home;
        case XK_End: return VirtualKey::End;
        case XK_Left: return VirtualKey::Left;
        case XK_Up: return VirtualKey::Up;
        case XK_Right: return VirtualKey::Right;
        case XK_Down: return VirtualKey::Down;
        case XK_Page_Up: return VirtualKey::PageUp;
        case XK_Page_Down: return VirtualKey::PageDown;
        case XK_Insert: return VirtualKey::Insert;
        case XK_Delete: return VirtualKey::Delete;
        case XK_Shift_L:
        case XK_Shift_R: return VirtualKey::ShiftModifier;
        case XK_Control_L:
        case XK_Control_R: return VirtualKey::ControlModifier;
        case XK_Alt_L:
        case XK_Alt_R: return VirtualKey::AltModifier;
        default: return VirtualKey::None;
    }
}

/// The character of a key symbol: Latin-1 symbols are their code, others carry it plus 0x1000000.
char32_t characterOf (KeySym sym)
{
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        return static_cast<char32_t> (sym);
    if ((sym & 0xff000000) == 0x01000000)
        return static_cast<char32_t> (sym & 0x00ffffff);
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<char32_t> ('0' + (sym - XK_KP_0));
    if (sym == XK_KP_Decimal)
        return U'.';
    if (sym == XK_KP_Subtract)
        return U'-';
    if (sym == XK_KP_Add)
        return U'+';
    return 0;
}

CRect unionOf (const std::vector<CRect>& areas)
{
    CRect all;
    bool first = true;
    for (const auto& r : areas)
    {
        if (first)
            all = r;
        else
            all.unite (r);
        first = false;
    }
    return all;
}

} // namespace

Frame::Frame (CFrame* frame, IRunLoop* runLoop) : frame (frame), runLoop (runLoop) {}

std::unique_ptr<Frame> Frame::create (CFrame* frame, unsigned long parentWindow, IRunLoop* runLoop,
                                      std::string& error)
{
    if (!frame || !runLoop)
    {
        error = "no frame or no run loop";
        return nullptr;
    }
    if (parentWindow == 0)
    {
        error = "no parent window";
        return nullptr;
    }
    std::unique_ptr<Frame> result (new Frame (frame, runLoop));
    if (!result->open (parentWindow, error))
        return nullptr;
    return result;
}

bool Frame::open (unsigned long parentWindow, std::string& error)
{
    display = XOpenDisplay (nullptr);
    if (!display)
    {
        error = "cannot open the X display";
        return false;
    }
    CRect size = frame->getViewSize ();
    width = std::max (1, static_cast<int> (std::lround (size.getWidth ())));
    height = std::max (1, static_cast<int> (std::lround (size.getHeight ())));

    {
        ErrorTrap trap (display);
        XWindowAttributes parentAttributes {};
        const Status known = XGetWindowAttributes (display, parentWindow, &parentAttributes);
        if (trap.sync () != 0 || !known)
        {
            error = "the parent window is unknown to the X server";
            return false;
        }
        visual = parentAttributes.visual;
        XSetWindowAttributes attributes {};
        attributes.event_mask = kEventMask;
        attributes.border_pixel = 0;
        attributes.background_pixmap = kXNone; // the back buffer covers every pixel
        window = XCreateWindow (display, parentWindow, 0, 0, static_cast<unsigned> (width),
                                static_cast<unsigned> (height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWEventMask | CWBorderPixel | CWBackPixmap, &attributes);
        // XEmbed: version 0, mapped.
        const Atom xembedInfo = XInternAtom (display, "_XEMBED_INFO", False);
        const long info[2] = {0, 1};
        XChangeProperty (display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (info), 2);
        XMapWindow (display, window);
        if (trap.sync () != 0)
        {
            if (window)
                XDestroyWindow (display, window);
            window = 0;
            XSync (display, False);
            error = "the X server refused the editor window";
            return false;
        }
    }
    // The back buffer's pixels (cairo RGB24: 32-bit words 0x00RRGGBB) go to the window as they
    // are, which needs a true-colour visual of that layout (every common X server's default).
    auto* v = static_cast<Visual*> (visual);
    if (!v || v->red_mask != 0xff0000 || v->green_mask != 0x00ff00 || v->blue_mask != 0x0000ff ||
        ImageByteOrder (display) != LSBFirst || !ensureBackBuffer ())
    {
        error = "the parent window's visual is not 24-bit true colour";
        return false;
    }
    gc = XCreateGC (display, window, 0, nullptr);
    if (!runLoop->registerEventHandler (ConnectionNumber (display), this))
    {
        error = "the host's run loop refused the X connection";
        return false;
    }
    watching = true;
    pendingDraw.push_back (CRect (0., 0., width, height));
    XFlush (display);
    return true;
}

Frame::~Frame () noexcept
{
    if (watching)
        runLoop->unregisterEventHandler (this);
    if (display && gc)
        XFreeGC (display, static_cast<GC> (gc));
    if (backBuffer)
        cairo_surface_destroy (backBuffer);
    if (display)
    {
        if (window)
            XDestroyWindow (display, window);
        XSync (display, False);
        XCloseDisplay (display);
    }
}

bool Frame::ensureBackBuffer ()
{
    if (backBuffer && cairo_image_surface_get_width (backBuffer) == width &&
        cairo_image_surface_get_height (backBuffer) == height)
        return true;
    if (backBuffer)
        cairo_surface_destroy (backBuffer);
    backBuffer = cairo_image_surface_create (CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status (backBuffer) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (backBuffer);
        backBuffer = nullptr;
        return false;
    }
    return true;
}

bool Frame::invalidRect (const CRect& rect)
{
    CRect r (rect);
    r.bound (CRect (0., 0., width, height));
    if (r.isEmpty ())
        return false;
    pendingDraw.push_back (r);
    return true;
}

bool Frame::getSize (CRect& size) const
{
    size = CRect (0., 0., width, height);
    return true;
}

bool Frame::setSize (const CRect& newSize)
{
    const int w = std::max (1, static_cast<int> (std::lround (newSize.getWidth ())));
    const int h = std::max (1, static_cast<int> (std::lround (newSize.getHeight ())));
    if (w == width && h == height)
        return true;
    width = w;
    height = h;
    XResizeWindow (display, window, static_cast<unsigned> (w), static_cast<unsigned> (h));
    if (!ensureBackBuffer ())
        return false;
    pendingDraw.clear ();
    pendingDraw.push_back (CRect (0., 0., w, h));
    // Wait until the server has the new size: the host (on its own connection) asks for our
    // window's geometry right after a resize request.
    XSync (display, False);
    return true;
}

void Frame::onTextFieldOpened (CTextEdit*, const CRect&)
{
    // Keys go to the focused window: take the focus while the user types.
    XSetInputFocus (display, window, RevertToParent, CurrentTime);
    XFlush (display);
}

void Frame::drawPendingAreas ()
{
    if (!backBuffer)
        return;
    const auto drawStart = std::chrono::steady_clock::now ();
    // A view that redraws on every idle tick (the curve with a live spectrum) can cost more than
    // the tick itself under a software renderer: pace the drawing so the host stays responsive.
    // What is pending stays pending and is drawn on a later tick.
    if (!pendingDraw.empty () && drawStart >= nextDrawAllowed)
    {
        std::vector<CRect> areas;
        areas.swap (pendingDraw);
        // Dirty views may have been marked since: the frame's own list duplicates ours.
        frame->takeDirtyRects ();
        cairo_t* cr = cairo_create (backBuffer);
        {
            auto context = makeOwned<CairoDrawContext> (cr, CRect (0., 0., width, height));
            for (const auto& area : areas)
            {
                cairo_save (cr);
                cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
                cairo_set_source_rgb (cr, 0., 0., 0.);
                cairo_fill (cr);
                cairo_restore (cr);
                frame->platformDrawRect (context, area);
            }
        }
        cairo_destroy (cr);
        pendingBlit.insert (pendingBlit.end (), areas.begin (), areas.end ());
        const auto drawEnd = std::chrono::steady_clock::now ();
        nextDrawAllowed = drawEnd + (drawEnd - drawStart);
    }
    if (!pendingBlit.empty ())
    {
        std::vector<CRect> areas;
        areas.swap (pendingBlit);
        blit (areas);
    }
}

void Frame::blit (const std::vector<CRect>& areas)
{
    cairo_surface_flush (backBuffer);
    XImage image {};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*> (cairo_image_surface_get_data (backBuffer));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bytes_per_line = cairo_image_surface_get_stride (backBuffer);
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0x00ff00;
    image.blue_mask = 0x0000ff;
    if (!XInitImage (&image))
        return;
    // Few areas: copy each; many: their union in one go.
    std::vector<CRect> copies = areas;
    if (copies.size () > 8)
        copies = {unionOf (areas)};
    for (CRect r : copies)
    {
        r.left = std::floor (r.left);
        r.top = std::floor (r.top);
        r.right = std::ceil (r.right);
        r.bottom = std::ceil (r.bottom);
        r.bound (CRect (0., 0., width, height));
        if (r.isEmpty ())
            continue;
        const int x = static_cast<int> (r.left), y = static_cast<int> (r.top);
        XPutImage (display, window, static_cast<GC> (gc), &image, x, y, x, y, static_cast<unsigned> (r.getWidth ()),
                   static_cast<unsigned> (r.getHeight ()));
    }
    XFlush (display);
}

uint32_t Frame::buttonStateFor (unsigned int xState, unsigned int button, bool press) const
{
    uint32_t bits = modifierBits (xState) | heldButtons (xState);
    // xState holds the buttons before this event.
    if (press)
        bits |= buttonBit (button);
    else
        bits = (bits & ~CButtonState::kButtonMask) | buttonBit (button);
    return bits;
}

void Frame::handlePendingEvents ()
{
    if (!display)
        return;
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
        handleEvent (event);
    }
    drawPendingAreas ();
}

void Frame::handleEvent (XEvent& event)
{
    // Keep the frame alive through the handlers: an edit may close views.
    SharedPointer<CFrame> keep (frame);
    switch (event.type)
    {
        case Expose:
        {
            const auto& e = event.xexpose;
            pendingBlit.push_back (CRect (e.x, e.y, e.x + e.width, e.y + e.height));
            break;
        }
        case ButtonPress:
        {
            const auto& e = event.xbutton;
            CPoint where (e.x, e.y);
            if (e.button >= 4 && e.button <= 7)
            {
                MouseWheelEvent wheel;
                wheel.mousePosition = where;
                wheel.modifiers = modifiersOf (e.state);
                wheel.timestamp = e.time;
                if (e.button == 4)
                    wheel.deltaY = 1.;
                else if (e.button == 5)
                    wheel.deltaY = -1.;
                else if (e.button == 6)
                    wheel.deltaX = 1.;
                else
                    wheel.deltaX = -1.;
                frame->platformOnEvent (wheel);
                break;
            }
            uint32_t state = buttonStateFor (e.state, e.button, true);
            const bool near = std::abs (where.x - lastPressPoint.x) <= kDoubleClickPixels &&
                              std::abs (where.y - lastPressPoint.y) <= kDoubleClickPixels;
            if (e.button == lastButton && near && e.time - lastPressTime <= kDoubleClickMs)
            {
                state |= kDoubleClick;
                lastButton = 0; // a third press starts anew
            }
            else
            {
                lastButton = e.button;
            }
            lastPressTime = e.time;
            lastPressPoint = where;
            frame->platformOnMouseDown (where, CButtonState (state));
            break;
        }
        case ButtonRelease:
        {
            const auto& e = event.xbutton;
            if (e.button >= 4)
                break;
            CPoint where (e.x, e.y);
            frame->platformOnMouseUp (where, CButtonState (buttonStateFor (e.state, e.button, false)));
            break;
        }
        case MotionNotify:
        {
            // Only the latest position of a burst matters.
            while (XCheckTypedWindowEvent (display, window, MotionNotify, &event))
            {
            }
            const auto& e = event.xmotion;
            CPoint where (e.x, e.y);
            frame->platformOnMouseMoved (where, CButtonState (modifierBits (e.state) | heldButtons (e.state)));
            break;
        }
        case KeyPress:
        case KeyRelease:
        {
            auto& e = event.xkey;
            char buffer[16];
            KeySym sym = NoSymbol;
            XLookupString (&e, buffer, sizeof (buffer), &sym, nullptr);
            KeyboardEvent key (event.type == KeyPress ? EventType::KeyDown : EventType::KeyUp);
            key.virt = virtualKeyOf (sym);
            if (key.virt == VirtualKey::None)
                key.character = characterOf (sym);
            key.modifiers = modifiersOf (e.state);
            key.timestamp = e.time;
            if (key.virt != VirtualKey::None || key.character != 0)
                frame->platformOnEvent (key);
            break;
        }
        default: break;
    }
}

} // namespace X11
} // namespace VSTGUI

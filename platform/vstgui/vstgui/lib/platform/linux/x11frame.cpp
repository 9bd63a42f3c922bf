#include "vstgui/lib/platform/linux/x11frame.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/events.h"
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// X11 defines None as a macro; VSTGUI uses it as an enumerator.
#undef None

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VSTGUI {
namespace X11 {

namespace {

constexpr uint8_t kBadWindow = 3;
constexpr uint8_t kBadDrawable = 9;
constexpr uint32_t kImageDepth = 24;

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask | EnterWindowMask |
                            LeaveWindowMask | FocusChangeMask | VisibilityChangeMask;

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
                                      std::string& error, Copies copies)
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
    result->sharedMemoryUsable = copies == Copies::sharedMemoryWherePossible;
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
    connection = XGetXCBConnection (display);
    CRect size = frame->getViewSize ();
    width = std::max (1, static_cast<int> (std::lround (size.getWidth ())));
    height = std::max (1, static_cast<int> (std::lround (size.getHeight ())));

    const auto parent = static_cast<xcb_window_t> (parentWindow);
    const auto attributesAsked = xcb_get_window_attributes (connection, parent);
    const auto geometryAsked = xcb_get_geometry (connection, parent);
    xcb_generic_error_t* attributesError = nullptr;
    xcb_generic_error_t* geometryError = nullptr;
    auto* attributes = xcb_get_window_attributes_reply (connection, attributesAsked, &attributesError);
    auto* geometry = xcb_get_geometry_reply (connection, geometryAsked, &geometryError);
    const bool known = attributes && geometry && parentWindow == parent;
    const xcb_visualid_t visualId = attributes ? attributes->visual : 0;
    const unsigned depth = geometry ? geometry->depth : 0;
    std::free (attributes);
    std::free (geometry);
    std::free (attributesError);
    std::free (geometryError);
    if (!known)
    {
        error = "the parent window is unknown to the X server";
        return false;
    }
    // The back buffer's pixels (cairo RGB24: 32-bit words 0x00RRGGBB) go to the window as they
    // are, which needs a 24-bit true-colour visual of that layout (every common X server's default).
    XVisualInfo wanted {};
    wanted.visualid = visualId;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo (display, VisualIDMask, &wanted, &count);
    const bool layoutFits = info && count > 0 && info->red_mask == 0xff0000 && info->green_mask == 0x00ff00 &&
                            info->blue_mask == 0x0000ff && depth == kImageDepth &&
                            ImageByteOrder (display) == LSBFirst;
    if (info)
        XFree (info);
    if (!layoutFits || !ensureBackBuffer ())
    {
        error = "the parent window's visual is not 24-bit true colour";
        return false;
    }

    window = xcb_generate_id (connection);
    // The back buffer covers every pixel: no background to paint first.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, static_cast<uint32_t> (kEventMask)};
    const auto created = xcb_create_window_checked (
        connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, static_cast<uint16_t> (width),
        static_cast<uint16_t> (height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
    // XEmbed: version 0, mapped.
    const auto xembedInfo = static_cast<xcb_atom_t> (XInternAtom (display, "_XEMBED_INFO", False));
    const uint32_t embedding[2] = {0, 1};
    const auto described = xcb_change_property_checked (connection, XCB_PROP_MODE_REPLACE, window, xembedInfo,
                                                         xembedInfo, 32, 2, embedding);
    const auto mapped = xcb_map_window_checked (connection, window);
    gc = xcb_generate_id (connection);
    const auto gcMade = xcb_create_gc_checked (connection, gc, window, 0, nullptr);
    const bool windowMade = succeeded (created.sequence);
    const bool rest = succeeded (described.sequence) & succeeded (mapped.sequence);
    const bool gcOk = succeeded (gcMade.sequence);
    if (!gcOk)
        gc = 0;
    if (!windowMade || !rest || !gcOk)
    {
        if (!windowMade)
            window = 0;
        error = "the X server refused the editor window";
        return false;
    }
    if (!runLoop->registerEventHandler (ConnectionNumber (display), this))
    {
        error = "the host's run loop refused the X connection";
        return false;
    }
    watching = true;
    // Without the second descriptor, events that a round trip queued and paced draws wait for
    // the next redraw tick, which drains the queue and draws too.
    wakeFd = timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wakeFd >= 0)
        wakeWatched = runLoop->registerEventHandler (wakeFd, &wake);
    pendingDraw.add (CRect (0., 0., width, height));
    wholeWindowDue = true;
    xcb_flush (connection);
    return true;
}

Frame::~Frame () noexcept
{
    if (wakeWatched)
        runLoop->unregisterEventHandler (&wake);
    if (watching)
        runLoop->unregisterEventHandler (this);
    if (wakeFd >= 0)
        ::close (wakeFd);
    if (display)
    {
        releaseBackBuffer ();
        if (gc)
            xcb_free_gc (connection, gc); // ours alone: cannot fail
        // The server destroys our window with its parent; a host may have done that already.
        if (window && !windowGone)
            succeeded (xcb_destroy_window_checked (connection, window).sequence);
        XCloseDisplay (display);
    }
}

bool Frame::succeeded (unsigned int sequence)
{
    xcb_generic_error_t* e = xcb_request_check (connection, xcb_void_cookie_t {sequence});
    if (!e)
        return true;
    recordError (e->error_code);
    std::free (e);
    return false;
}

void Frame::recordError (uint8_t code)
{
    lastXError = code;
    if (code == kBadWindow || code == kBadDrawable)
        windowGone = true;
}

bool Frame::ensureBackBuffer ()
{
    if (backBuffer && cairo_image_surface_get_width (backBuffer) == width &&
        cairo_image_surface_get_height (backBuffer) == height)
        return true;
    releaseBackBuffer ();
    if (makeSharedBackBuffer ())
        return true;
    backBuffer = cairo_image_surface_create (CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status (backBuffer) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (backBuffer);
        backBuffer = nullptr;
        return false;
    }
    return true;
}

bool Frame::makeSharedBackBuffer ()
{
    if (!sharedMemoryUsable)
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data (connection, &xcb_shm_id);
    if (!extension || !extension->present)
    {
        sharedMemoryUsable = false;
        return false;
    }
    const int stride = cairo_format_stride_for_width (CAIRO_FORMAT_RGB24, width);
    const int id = shmget (IPC_PRIVATE, static_cast<size_t> (stride) * static_cast<size_t> (height), IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat (id, nullptr, 0);
    if (address == reinterpret_cast<void*> (-1))
    {
        shmctl (id, IPC_RMID, nullptr);
        return false;
    }
    const uint32_t segment = xcb_generate_id (connection);
    // A server on another machine refuses the segment: copies then go through the connection.
    // Not an error of the window's, so not recorded as one.
    xcb_generic_error_t* refused = xcb_request_check (connection, xcb_shm_attach_checked (connection, segment, id, 0));
    shmctl (id, IPC_RMID, nullptr); // freed once both sides have let go
    if (refused)
    {
        std::free (refused);
        shmdt (address);
        sharedMemoryUsable = false;
        return false;
    }
    backBuffer = cairo_image_surface_create_for_data (static_cast<unsigned char*> (address), CAIRO_FORMAT_RGB24, width,
                                                      height, stride);
    sharedSegment = segment;
    sharedPixels = address;
    if (cairo_surface_status (backBuffer) != CAIRO_STATUS_SUCCESS)
    {
        releaseBackBuffer ();
        return false;
    }
    return true;
}

void Frame::releaseBackBuffer ()
{
    if (backBuffer)
        cairo_surface_destroy (backBuffer);
    backBuffer = nullptr;
    if (sharedSegment)
    {
        // The server does the copies before this; its own mapping outlives ours.
        xcb_shm_detach (connection, sharedSegment);
        shmdt (sharedPixels);
    }
    sharedSegment = 0;
    sharedPixels = nullptr;
}

bool Frame::invalidRect (const CRect& rect)
{
    CRect r (rect);
    r.bound (CRect (0., 0., width, height));
    if (r.isEmpty ())
        return false;
    pendingDraw.add (r);
    wakeIfNeeded ();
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
    painted.clear ();
    if (!ensureBackBuffer ())
        return false;
    // The new size is drawn whole, at once: nothing of the old picture fits it.
    pendingDraw.clear ();
    pendingDraw.add (CRect (0., 0., w, h));
    pendingBlit.clear ();
    nextDrawAllowed = {};
    wholeWindowDue = true;
    if (!windowGone)
    {
        const uint32_t values[] = {static_cast<uint32_t> (w), static_cast<uint32_t> (h)};
        // Answered before we return: the host (on its own connection) asks for our window's
        // geometry right after a resize request.
        succeeded (xcb_configure_window_checked (connection, window,
                                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values)
                       .sequence);
    }
    wakeIfNeeded ();
    return true;
}

void Frame::onTextFieldOpened (CTextEdit*, const CRect&)
{
    // Keys go to the focused window: take the focus while the user types.
    if (!windowGone)
        succeeded (xcb_set_input_focus_checked (connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME).sequence);
    wakeIfNeeded ();
}

void Frame::drawPendingAreas ()
{
    if (!backBuffer || windowGone)
    {
        pendingDraw.clear ();
        pendingBlit.clear ();
        return;
    }
    // The server has not shown the last copy yet: drawing more now would only pile up.
    if (copyInFlight ())
    {
        wakeIfNeeded ();
        return;
    }
    const auto drawStart = std::chrono::steady_clock::now ();
    // A view that redraws on every idle tick (the curve with a live spectrum) can cost more than
    // the tick itself under a software renderer: pace the drawing so the host stays responsive.
    // What is pending stays pending and is drawn, merged, on a later tick.
    const bool draw = !pendingDraw.empty () && drawStart >= nextDrawAllowed;
    // A hidden window would cost the host's UI thread as much as a shown one, for nothing.
    // What is pending waits; nothing wakes us for it until an event says the window is shown.
    if ((draw || !pendingBlit.empty ()) && !isViewable ())
    {
        hidden = !windowGone;
        return;
    }
    hidden = false;
    if (draw)
    {
        const std::vector<CRect> areas = pendingDraw.take ();
        // The frame's own list holds the same areas.
        frame->takeDirtyRects ();
        cairo_t* cr = cairo_create (backBuffer);
        for (const auto& area : areas)
        {
            // The views' calls for this area, recorded: calls that match the ones whose pixels
            // the back buffer holds there would paint the same pixels.
            auto context = makeOwned<CairoDrawContext> (cr, CRect (0., 0., width, height));
            recording.clear ();
            context->recordInto (&recording);
            frame->platformDrawRect (context, area);
            context->recordInto (nullptr);
            const DrawFingerprint& fingerprint = recording.getFingerprint ();
            if (holdsPixelsOf (area, fingerprint))
                continue;
            cairo_save (cr);
            cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
            cairo_set_source_rgb (cr, 0., 0., 0.);
            cairo_fill (cr);
            cairo_restore (cr);
            context->paint (recording);
            paintedArea (area, fingerprint);
            pendingBlit.add (area);
        }
        cairo_destroy (cr);
    }
    if (!pendingBlit.empty ())
        blit (pendingBlit.take ());
    if (draw)
    {
        // The whole window after opening or a resize is drawn once (fonts and caches warm up):
        // it keeps the next draw no time away, so the first input after it shows at once.
        const auto drawEnd = std::chrono::steady_clock::now ();
        nextDrawAllowed = wholeWindowDue ? drawEnd : drawEnd + (drawEnd - drawStart);
        wholeWindowDue = false;
    }
    wakeIfNeeded ();
}

bool Frame::holdsPixelsOf (const CRect& area, const DrawFingerprint& fingerprint) const
{
    for (const auto& p : painted)
        if (p.area == area)
            return p.fingerprint.matches (fingerprint);
    return false;
}

void Frame::paintedArea (const CRect& area, const DrawFingerprint& fingerprint)
{
    // Areas painted over in part no longer hold the pixels of their calls (an edge pixel that
    // two areas share counts for both).
    const CRect touched = CRect (area).makeIntegral ();
    painted.erase (std::remove_if (painted.begin (), painted.end (),
                                   [&] (const PaintedArea& p) {
                                       return CRect (p.area).makeIntegral ().rectOverlap (touched);
                                   }),
                   painted.end ());
    if (painted.size () >= kPaintedAreas)
        painted.erase (painted.begin ());
    painted.push_back ({area, fingerprint});
}

void Frame::blit (const std::vector<CRect>& areas)
{
    cairo_surface_flush (backBuffer);
    const uint8_t* pixels = cairo_image_surface_get_data (backBuffer);
    const int stride = cairo_image_surface_get_stride (backBuffer);
    // A request holds at most the server's maximum length (4-byte units) after its 24-byte head.
    const uint64_t maxBytes = static_cast<uint64_t> (xcb_get_maximum_request_length (connection)) * 4u;
    // Few areas: copy each; many: their union in one go.
    std::vector<CRect> copies = areas;
    if (copies.size () > 8)
        copies = {unionOf (areas)};
    std::vector<unsigned int> requests;
    for (CRect r : copies)
    {
        r.makeIntegral ();
        r.bound (CRect (0., 0., width, height));
        if (r.isEmpty () || !pixels)
            continue;
        const int x = static_cast<int> (r.left), y = static_cast<int> (r.top);
        const int w = static_cast<int> (r.getWidth ()), h = static_cast<int> (r.getHeight ());
        if (sharedSegment)
        {
            // The server reads the back buffer itself: nothing is copied into the request.
            requests.push_back (xcb_shm_put_image_checked (
                                    connection, window, gc, static_cast<uint16_t> (width), static_cast<uint16_t> (height),
                                    static_cast<uint16_t> (x), static_cast<uint16_t> (y), static_cast<uint16_t> (w),
                                    static_cast<uint16_t> (h), static_cast<int16_t> (x), static_cast<int16_t> (y),
                                    kImageDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, sharedSegment, 0)
                                    .sequence);
            continue;
        }
        const size_t rowBytes = static_cast<size_t> (w) * 4u;
        const int rowsPerRequest = static_cast<int> (std::max<uint64_t> (1, (maxBytes - 24u) / rowBytes));
        for (int band = 0; band < h; band += rowsPerRequest)
        {
            const int bandRows = std::min (rowsPerRequest, h - band);
            rows.resize (std::max (rows.size (), rowBytes * static_cast<size_t> (bandRows)));
            for (int row = 0; row < bandRows; ++row)
                std::memcpy (rows.data () + rowBytes * static_cast<size_t> (row),
                             pixels + static_cast<size_t> (y + band + row) * static_cast<size_t> (stride) +
                                 static_cast<size_t> (x) * 4u,
                             rowBytes);
            requests.push_back (xcb_put_image_checked (connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc,
                                                       static_cast<uint16_t> (w), static_cast<uint16_t> (bandRows),
                                                       static_cast<int16_t> (x), static_cast<int16_t> (y + band), 0,
                                                       kImageDepth, static_cast<uint32_t> (rowBytes * bandRows),
                                                       rows.data ())
                                    .sequence);
        }
    }
    // The answer to a request with a reply, sent after them, tells when the server has done them
    // all; their errors are read then (copyInFlight), without waiting here.
    if (!requests.empty ())
    {
        unanswered.insert (unanswered.end (), requests.begin (), requests.end ());
        fence = xcb_get_input_focus (connection).sequence;
        fenceOut = true;
        xcb_flush (connection);
    }
}

bool Frame::copyInFlight ()
{
    if (!fenceOut)
        return false;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply (connection, fence, &reply, &error))
        return true;
    std::free (reply);
    std::free (error);
    fenceOut = false;
    // Answered by now: no check waits.
    for (unsigned int request : unanswered)
        succeeded (request);
    unanswered.clear ();
    return false;
}

bool Frame::isViewable ()
{
    xcb_generic_error_t* error = nullptr;
    auto* attributes =
        xcb_get_window_attributes_reply (connection, xcb_get_window_attributes (connection, window), &error);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (error)
        recordError (error->error_code);
    std::free (attributes);
    std::free (error);
    return viewable;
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
    if (!display || handling)
        return;
    handling = true;
    for (;;)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            handleEvent (event);
        }
        drawPendingAreas ();
        // The draw's round trip may have read events into Xlib's queue; the descriptor does not
        // show them any more. A second draw waits for its turn, so this ends.
        if (XEventsQueued (display, QueuedAfterReading) == 0)
            break;
    }
    handling = false;
    wakeIfNeeded (); // a draw left for later
}

void Frame::wakeIfNeeded ()
{
    if (handling || !wakeWatched)
        return;
    const auto now = std::chrono::steady_clock::now ();
    auto due = now;
    if (XEventsQueued (display, QueuedAfterReading) == 0)
    {
        // Hidden: the Expose that comes with showing wakes us through the connection.
        if ((pendingDraw.empty () && pendingBlit.empty ()) || hidden)
            return;
        // A paced draw runs as soon as its turn comes, not a redraw tick later; while the server
        // has not answered the last copy, its answer on the connection wakes us, and this looks
        // again every millisecond in case the answer was read with other data.
        due = std::max (now, nextDrawAllowed);
        if (fenceOut)
            due = std::max (due, now + std::chrono::milliseconds (1));
    }
    if (wakeArmed && wakeDue <= due)
        return;
    const long long ns = std::max<long long> (1, std::chrono::duration_cast<std::chrono::nanoseconds> (due - now).count ());
    itimerspec when {}; // relative; 0 would disarm the timer
    when.it_value.tv_sec = static_cast<time_t> (ns / 1000000000);
    when.it_value.tv_nsec = static_cast<long> (ns % 1000000000);
    wakeArmed = timerfd_settime (wakeFd, 0, &when, nullptr) == 0;
    wakeDue = due;
}

void Frame::onWake ()
{
    uint64_t expirations = 0;
    [[maybe_unused]] const auto read = ::read (wakeFd, &expirations, sizeof (expirations));
    wakeArmed = false;
    handlePendingEvents ();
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
            pendingBlit.add (CRect (e.x, e.y, e.x + e.width, e.y + e.height));
            hidden = false;
            break;
        }
        case VisibilityNotify:
        case MapNotify:
            hidden = false; // shown again (an Expose follows where pixels are missing)
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window)
                windowGone = true;
            break;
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
            // Only the latest position of a burst matters: motions queued right behind this one
            // are skipped, never one behind a press, a release or a key.
            XEvent next;
            while (XEventsQueued (display, QueuedAlready) > 0 && XPeekEvent (display, &next) &&
                   next.type == MotionNotify && next.xmotion.window == event.xmotion.window)
                XNextEvent (display, &event);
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

#pragma once
// The X11 platform frame: a child window inside the host's window that shows a CFrame.
//
// - Drawing is double-buffered: dirty areas are drawn into a cairo image surface of the window's
//   size, then copied to the window (PutImage), one copy in flight at a time: the UI thread does
//   not wait for the server, and a slow server is not sent frames it cannot show. Expose events
//   only copy. Where the server shares memory with us (MIT-SHM), the back buffer lives in it and
//   a copy sends no pixels through the connection. An area whose views make the same drawing
//   calls as when the back buffer's pixels there were painted (the curve between two display
//   blocks) is neither painted nor copied again. Invalid areas merge, and one draw serves
//   everything pending; a draw that took t keeps the next one t away, so drawing takes at most
//   half of the UI thread that the host's own interface shares. A draw held back so runs as soon
//   as its turn comes (a timer descriptor on the run loop), not a tick later.
// - Every X event that reached the connection is handled before control goes back to the run
//   loop: a round trip (a draw, a resize) can read events into Xlib's queue where the descriptor
//   no longer shows them, so the queue is drained after each, or the run loop is woken through
//   the timer descriptor when that happened outside the event handler.
// - Nothing is drawn while the window cannot be seen: a host may hide its window and keep the
//   editor (Ardour does when the user closes a plug-in window). What is invalidated meanwhile
//   stays pending; the server's Expose when the window is shown again draws it.
// - Input: mouse buttons, motion, wheel (buttons 4..7) and keys are mapped to the frame's platform
//   entries; a second press of the same button within kDoubleClickMs and kDoubleClickPixels is a
//   double-click.
// - No thread: the window's own X connection is watched through the host's run loop (IRunLoop
//   below); everything runs on the UI thread inside the run loop's callbacks.
//
// A window that cannot be made (no display, a parent id the server does not know) gives no frame
// and an error text. Every request that can fail (the window goes with its parent, which the host
// may destroy first) is an XCB checked request whose error comes back to us on our own
// connection: no X error ends the host, and the process-wide Xlib error handler, which belongs to
// the host, is never touched.

#include "vstgui/lib/cinvalidrectlist.h"
#include "vstgui/lib/cpoint.h"
#include "vstgui/lib/crect.h"
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"
#include "vstgui/lib/platform/iplatformframe.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _cairo_surface cairo_surface_t;
struct xcb_connection_t;

namespace VSTGUI {
namespace X11 {

/// Called when the watched file descriptor is readable. [UI thread]
class IEventHandler
{
public:
    virtual ~IEventHandler () noexcept = default;
    virtual void onEvent () = 0;
};

/// The part of the host's run loop the frame needs: a handler for its X connection.
class IRunLoop
{
public:
    virtual ~IRunLoop () noexcept = default;
    /// [UI thread] Calls handler->onEvent whenever fd is readable; false when refused.
    virtual bool registerEventHandler (int fd, IEventHandler* handler) = 0;
    /// [UI thread] No call follows once this returns.
    virtual void unregisterEventHandler (IEventHandler* handler) = 0;
};

class Frame : public IPlatformFrame, public IEventHandler
{
public:
    static constexpr uint32_t kDoubleClickMs = 400;
    static constexpr int kDoubleClickPixels = 4;

    /// How the back buffer reaches the window.
    enum class Copies
    {
        sharedMemoryWherePossible, ///< MIT-SHM where the server has it, else as below
        throughConnection          ///< PutImage: the pixels go through the X connection
    };

    /// [UI thread] Opens an X connection (DISPLAY), makes a mapped child window of parentWindow
    /// with the frame's size and watches the connection through runLoop. nullptr and error on
    /// failure. frame and runLoop must outlive the result.
    static std::unique_ptr<Frame> create (CFrame* frame, unsigned long parentWindow, IRunLoop* runLoop,
                                          std::string& error,
                                          Copies copies = Copies::sharedMemoryWherePossible);
    /// [UI thread] Stops watching, destroys the window (unless the server already did) and closes
    /// the connection.
    ~Frame () noexcept override;
    Frame (const Frame&) = delete;
    Frame& operator= (const Frame&) = delete;

    unsigned long getWindow () const { return window; }
    Display* getDisplay () const { return display; }

    /// The window is gone: the server destroyed it with its parent, or refused a request on it.
    /// Nothing is drawn or sent to it from then on.
    bool isWindowGone () const { return windowGone; }
    /// The code of the last X error our requests met (3 BadWindow, 9 BadDrawable, ...), or 0.
    int getLastXError () const { return lastXError; }

    /// [UI thread] The server has not yet done the last copy to the window.
    bool copyPending () { return copyInFlight (); }
    /// [UI thread] Draws the areas invalidated since the last draw (unless the last draw was too
    /// recent, see above) and shows them.
    void drawPendingAreas ();
    /// [UI thread] Handles every X event waiting on the connection, draws, and again until the
    /// draw left no event in Xlib's queue.
    void handlePendingEvents ();
    /// [UI thread] One X event, as the run loop would deliver it (the event's window is ignored).
    void handleEvent (XEvent& event);

    // IPlatformFrame
    bool invalidRect (const CRect& rect) override;
    bool getSize (CRect& size) const override;
    bool setSize (const CRect& newSize) override;
    void onTextFieldOpened (CTextEdit* textEdit, const CRect& rect) override;

    // IEventHandler
    void onEvent () override { handlePendingEvents (); }

private:
    Frame (CFrame* frame, IRunLoop* runLoop);
    /// Wakes the frame through the run loop when events wait in Xlib's queue or a pending draw's
    /// turn has come while no handler of ours runs. [UI thread]
    class Wake : public IEventHandler
    {
    public:
        explicit Wake (Frame& frame) : frame (frame) {}
        void onEvent () override { frame.onWake (); }

    private:
        Frame& frame;
    };

    bool open (unsigned long parentWindow, std::string& error);
    bool ensureBackBuffer ();
    /// The back buffer in memory shared with the server (MIT-SHM), which then copies from it
    /// directly; false where the server cannot (another machine's, or no such extension).
    bool makeSharedBackBuffer ();
    void releaseBackBuffer ();
    /// The back buffer holds, in exactly this area, the pixels of calls with this fingerprint.
    bool holdsPixelsOf (const CRect& area, const DrawFingerprint& fingerprint) const;
    /// Area was just painted by calls with this fingerprint.
    void paintedArea (const CRect& area, const DrawFingerprint& fingerprint);
    void blit (const std::vector<CRect>& areas);
    /// True while the server has not answered the last copy; once it has, records its errors.
    bool copyInFlight ();
    /// Asks the server (a round trip) whether the window and all its ancestors are mapped.
    bool isViewable ();
    /// Waits for the server's answer to a checked request; records its error. True without one.
    bool succeeded (unsigned int sequence);
    /// Keeps an X error's code; a window error means the window is gone.
    void recordError (uint8_t code);
    /// Asks the run loop to call us at once when events wait in Xlib's queue, or when the
    /// pending draw's turn comes; inside handlePendingEvents, which sees to both, nothing.
    void wakeIfNeeded ();
    void onWake ();
    uint32_t buttonStateFor (unsigned int xState, unsigned int button, bool press) const;

    CFrame* frame;
    IRunLoop* runLoop;
    Display* display {nullptr};
    xcb_connection_t* connection {nullptr}; ///< the same connection, for checked requests
    uint32_t window {0};
    uint32_t gc {0}; ///< the graphics context of the copies
    bool windowGone {false};
    bool hidden {false}; ///< the last look found the window unviewable; an Expose ends it
    int lastXError {0};
    int width {0};
    int height {0};
    cairo_surface_t* backBuffer {nullptr};
    bool sharedMemoryUsable {true};
    uint32_t sharedSegment {0}; ///< the server's name of the back buffer's memory, or 0
    void* sharedPixels {nullptr};
    std::vector<uint8_t> rows; ///< one area's pixels, packed for PutImage; grows once
    std::vector<unsigned int> unanswered; ///< the last copy's checked requests
    unsigned int fence {0};               ///< a request sent after them, with a reply
    bool fenceOut {false};
    CInvalidRectList pendingDraw;  ///< areas to draw into the back buffer, device pixels
    /// Drawing may take at most half of the UI thread: after a draw that took t, the next one
    /// waits at least t. The host's own interface shares this thread (Ardour's GUI thread).
    std::chrono::steady_clock::time_point nextDrawAllowed {};
    bool wholeWindowDue {false}; ///< the pending draw is the first of this size
    CInvalidRectList pendingBlit;  ///< areas to copy to the window (exposed, or drawn)
    struct PaintedArea
    {
        CRect area;
        DrawFingerprint fingerprint;
    };
    /// The drawing calls of the area being drawn (kept for the storage of their paths).
    CairoDrawContext::Recording recording;
    /// The last areas painted, none painted over since: their calls' fingerprints.
    static constexpr size_t kPaintedAreas = 16;
    std::vector<PaintedArea> painted;
    bool watching {false};
    bool handling {false}; ///< inside handlePendingEvents
    int wakeFd {-1};       ///< a timerfd the run loop watches
    bool wakeWatched {false};
    bool wakeArmed {false};
    std::chrono::steady_clock::time_point wakeDue {};
    Wake wake {*this};

    // Double-click detection
    unsigned int lastButton {0};
    unsigned long lastPressTime {0};
    CPoint lastPressPoint;
};

} // namespace X11
} // namespace VSTGUI

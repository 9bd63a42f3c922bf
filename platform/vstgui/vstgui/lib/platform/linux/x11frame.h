#pragma once
// The X11 platform frame: a child window inside the host's window that shows a CFrame.
//
// - Drawing is double-buffered: dirty areas are drawn into a cairo image surface of the window's
//   size, then copied to the window with XPutImage. Expose events only copy.
// - Input: mouse buttons, motion, wheel (buttons 4..7) and keys are mapped to the frame's platform
//   entries; a second press of the same button within kDoubleClickMs and kDoubleClickPixels is a
//   double-click.
// - No thread: the window's own X connection is watched through the host's run loop (IRunLoop
//   below); everything runs on the UI thread inside the run loop's callbacks.
//
// A window that cannot be made (no display, a parent id the server does not know) gives no frame
// and an error text; X errors during creation are caught, never fatal.

#include "vstgui/lib/cpoint.h"
#include "vstgui/lib/crect.h"
#include "vstgui/lib/platform/iplatformframe.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _cairo_surface cairo_surface_t;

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

    /// [UI thread] Opens an X connection (DISPLAY), makes a mapped child window of parentWindow
    /// with the frame's size and watches the connection through runLoop. nullptr and error on
    /// failure. frame and runLoop must outlive the result.
    static std::unique_ptr<Frame> create (CFrame* frame, unsigned long parentWindow, IRunLoop* runLoop,
                                          std::string& error);
    /// [UI thread] Stops watching, destroys the window and closes the connection.
    ~Frame () noexcept override;
    Frame (const Frame&) = delete;
    Frame& operator= (const Frame&) = delete;

    unsigned long getWindow () const { return window; }
    Display* getDisplay () const { return display; }

    /// [UI thread] Draws every area invalidated since the last call and shows it.
    void drawPendingAreas ();
    /// [UI thread] Handles every X event waiting on the connection, then draws.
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
    bool open (unsigned long parentWindow, std::string& error);
    bool ensureBackBuffer ();
    void blit (const std::vector<CRect>& areas);
    uint32_t buttonStateFor (unsigned int xState, unsigned int button, bool press) const;

    CFrame* frame;
    IRunLoop* runLoop;
    Display* display {nullptr};
    unsigned long window {0};
    void* visual {nullptr};
    int width {0};
    int height {0};
    cairo_surface_t* backBuffer {nullptr};
    void* gc {nullptr}; ///< the X graphics context of the copies
    std::vector<CRect> pendingDraw;  ///< areas to draw into the back buffer, device pixels
    /// Drawing may take at most half of the UI thread: after a draw that took t, the next one
    /// waits at least t. The host's own interface shares this thread (Ardour's GUI thread).
    std::chrono::steady_clock::time_point nextDrawAllowed {};
    std::vector<CRect> pendingBlit;  ///< areas to copy to the window (exposed, or drawn)
    bool watching {false};

    // Double-click detection
    unsigned int lastButton {0};
    unsigned long lastPressTime {0};
    CPoint lastPressPoint;
};

} // namespace X11
} // namespace VSTGUI

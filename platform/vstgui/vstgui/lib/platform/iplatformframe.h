#pragma once
// IPlatformFrame: what a CFrame needs from the window system. The X11 editor implements it; a
// frame without one (off-screen, tests) collects its dirty areas and draws on demand.

#include "vstgui/lib/crect.h"
#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

class IPlatformFrame
{
public:
    virtual ~IPlatformFrame () noexcept = default;

    /// Schedule a redraw of rect (frame pixels). [UI thread]
    virtual bool invalidRect (const CRect& rect) = 0;
    /// The window's size in pixels. [UI thread]
    virtual bool getSize (CRect& size) const = 0;
    /// Resize the window (frame pixels) after a zoom or resize of the frame. [UI thread]
    virtual bool setSize (const CRect& newSize) = 0;
    /// A text edit opened its inline text field at rect (frame pixels): the window should take
    /// the keyboard focus so that typing reaches the frame. [UI thread]
    virtual void onTextFieldOpened (CTextEdit* textEdit, const CRect& rect)
    {
        (void)textEdit;
        (void)rect;
    }
    /// The inline text field closed; the window may give the keyboard back to the host.
    virtual void onTextFieldClosed (CTextEdit* textEdit) { (void)textEdit; }
};

} // namespace VSTGUI

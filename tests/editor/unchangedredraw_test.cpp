// The X11 frame's redraw of an area whose views draw what the window already shows: neither
// painted nor copied again, while a change is; and an area painted over in part by another
// area's draw is painted afresh. Both ways of copying to the window (memory shared with the
// server, and through the connection). The tests read the screen, so they run alone.

#include "framewindow.h"

#include "vstgui/lib/cdrawcontext.h"

#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace editortest {
namespace {

using namespace VSTGUI;

/// Fills its area with its colour.
class ColourView : public CView
{
public:
    ColourView (const CRect& size, const CColor& colour) : CView (size), colour (colour) {}
    void draw (CDrawContext* context) override
    {
        ++draws;
        context->setFillColor (colour);
        context->drawRect (getViewSize (), kDrawFilled);
        CView::draw (context);
    }
    CColor colour;
    int draws = 0;
};

/// Both ways of copying the back buffer to the window.
class UnchangedRedraw : public FrameInWindow<::testing::TestWithParam<X11::Frame::Copies>>
{
protected:
    void SetUp () override
    {
        if (!std::getenv ("DISPLAY"))
            GTEST_SKIP () << "no X display (run under xvfb-run)";
        view = new ColourView (CRect (0., 0., 200., 100.), kRedCColor);
        openFrame (CRect (0., 0., 200., 100.), {view}, GetParam ());
        // The first picture, once the window is mapped (a copy before that is lost; the expose
        // that follows the mapping copies it again).
        if (!HasFatalFailure ())
        {
            ASSERT_TRUE (shows (0xff0000u)) << "no first picture";
        }
    }

    /// Invalidates part of the view (view coordinates) and draws it once its turn comes.
    void redraw (const CRect& part = CRect (0., 0., 200., 100.))
    {
        view->invalidRect (part);
        drawWhenAllowed ();
    }
    void drawWhenAllowed ()
    {
        const int before = view->draws;
        for (int attempt = 0; attempt < 200 && view->draws == before; ++attempt)
        {
            window->handlePendingEvents ();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // The copy reaches the server before anything reads the window.
        for (int attempt = 0; attempt < 200 && window->copyPending (); ++attempt)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    /// The window shows rgb within two seconds, its events handled meanwhile.
    bool shows (unsigned long rgb)
    {
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            window->handlePendingEvents ();
            if (pixelAt (100, 50) == rgb)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return false;
    }
    /// 0x00RRGGBB of the window's pixel.
    unsigned long pixelAt (int x, int y)
    {
        XSync (display, False);
        XImage* image = XGetImage (display, window->getWindow (), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xdeadbeef;
        const unsigned long p = XGetPixel (image, 0, 0) & 0xffffff;
        XDestroyImage (image);
        return p;
    }
    /// Paints on the window behind the frame's back, as nothing of ours would.
    void scribble (unsigned long rgb)
    {
        GC gc = XCreateGC (display, window->getWindow (), 0, nullptr);
        XSetForeground (display, gc, rgb);
        XFillRectangle (display, window->getWindow (), gc, 0, 0, 200, 100);
        XFreeGC (display, gc);
        XSync (display, False);
    }

    ColourView* view = nullptr;
};

TEST_P (UnchangedRedraw, IsNotPaintedOrCopiedAgainWhileAChangeIs)
{
    // The window shows what the frame last copied: an unchanged redraw copies nothing over the
    // scribble, a changed one does.
    scribble (0x00ff00);
    redraw ();
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    window->handlePendingEvents ();
    EXPECT_EQ (pixelAt (100, 50), 0x00ff00u) << "an unchanged redraw was copied again";
    view->colour = kBlueCColor;
    redraw ();
    EXPECT_TRUE (shows (0x0000ffu));
}

TEST_P (UnchangedRedraw, AnAreaPaintedOverInPartIsPaintedAfresh)
{
    // Left half red, then the middle blue (painting over the left half's right part), then the
    // left half red again: its calls are those it made first, but its pixels are not.
    redraw (CRect (0., 0., 100., 100.));
    view->colour = kBlueCColor;
    redraw (CRect (50., 0., 150., 100.));
    ASSERT_TRUE (shows (0x0000ffu));
    ASSERT_EQ (pixelAt (75, 50), 0x0000ffu);
    view->colour = kRedCColor;
    redraw (CRect (0., 0., 100., 100.));
    EXPECT_EQ (pixelAt (75, 50), 0xff0000u);
    EXPECT_EQ (pixelAt (25, 50), 0xff0000u);
}

INSTANTIATE_TEST_SUITE_P (Copies, UnchangedRedraw,
                          ::testing::Values (X11::Frame::Copies::sharedMemoryWherePossible,
                                             X11::Frame::Copies::throughConnection),
                          [] (const ::testing::TestParamInfo<X11::Frame::Copies>& info) {
                              return info.param == X11::Frame::Copies::throughConnection ? "throughConnection"
                                                                                         : "sharedMemory";
                          });

} // namespace
} // namespace editortest

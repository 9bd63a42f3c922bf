// The X11 frame's redraw queue: areas invalidated again and again before a draw (a view that
// repaints at every idle call while the last draw is still being paced) are drawn once, however
// many copies arrived, so one draw never grows past one frame's work. An area whose views draw
// what the window already shows is neither painted nor copied again, and one painted over in part
// by another area's draw is painted afresh, whether the window takes its copies from memory shared
// with the server or through the connection.

#include "editorfixture.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/platform/linux/x11frame.h"

#include <X11/Xutil.h>

#include <chrono>
#include <initializer_list>
#include <thread>

namespace editortest {
namespace {

using namespace VSTGUI;

class CountingView : public CView
{
public:
    explicit CountingView (const CRect& size) : CView (size) {}
    void draw (CDrawContext* context) override
    {
        ++draws;
        CView::draw (context);
    }
    int draws = 0;
};

/// Takes the frame's descriptors and never calls back: the test drives the frame itself.
class SilentRunLoop : public X11::IRunLoop
{
public:
    bool registerEventHandler (int, X11::IEventHandler*) override { return true; }
    void unregisterEventHandler (X11::IEventHandler*) override {}
};

struct QueueCase
{
    const char* what;
    int copies;          ///< invalidations of each view's area before the draw
    CRect part;          ///< the part of the first view invalidated (view coordinates), empty: all
    int expectedDraws;   ///< per view
};

/// An X11 frame of the given views in a top-level window of the test's own connection.
template <typename TestBase>
class FrameInWindow : public TestBase
{
protected:
    void openFrame (const CRect& size, std::initializer_list<CView*> views,
                    X11::Frame::Copies copies = X11::Frame::Copies::sharedMemoryWherePossible)
    {
        display = openDisplay ();
        ASSERT_NE (display, nullptr);
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (size.getWidth ()),
                                      static_cast<unsigned> (size.getHeight ()), 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);
        frame = makeOwned<CFrame> (size, nullptr);
        for (CView* view : views)
            frame->addView (view);
        std::string error;
        window = X11::Frame::create (frame, parent, &loop, error, copies);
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
    SharedPointer<CFrame> frame;
    std::unique_ptr<X11::Frame> window;
};

class RedrawQueue : public FrameInWindow<::testing::TestWithParam<QueueCase>>
{
protected:
    void SetUp () override
    {
        if (!std::getenv ("DISPLAY"))
            GTEST_SKIP () << "no X display (run under xvfb-run)";
        first = new CountingView (CRect (10., 10., 110., 60.));
        second = new CountingView (CRect (150., 100., 250., 180.));
        openFrame (CRect (0., 0., 300., 200.), {first, second});
    }

    /// Draws what is pending, waiting for the draw's turn as the redraw tick would.
    void drawWhenAllowed (CountingView& watched)
    {
        const int before = watched.draws;
        for (int attempt = 0; attempt < 200 && watched.draws == before; ++attempt)
        {
            window->drawPendingAreas ();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    CountingView* first = nullptr;
    CountingView* second = nullptr;
};

TEST_P (RedrawQueue, EachViewIsDrawnOnceForAllItsCopies)
{
    const QueueCase& c = GetParam ();
    drawWhenAllowed (*first); // the first picture, whole
    first->draws = second->draws = 0;
    for (int i = 0; i < c.copies; ++i)
    {
        if (c.part.isEmpty ())
            first->invalid ();
        else
            first->invalidRect (CRect (c.part).offset (first->getViewSize ().left, first->getViewSize ().top));
        second->invalid ();
    }
    drawWhenAllowed (*first);
    EXPECT_EQ (first->draws, c.expectedDraws) << c.what;
    EXPECT_EQ (second->draws, c.expectedDraws) << c.what;
    // Nothing is left for the next draw.
    first->draws = second->draws = 0;
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    window->drawPendingAreas ();
    EXPECT_EQ (first->draws + second->draws, 0) << c.what;
}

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

INSTANTIATE_TEST_SUITE_P (
    Copies, RedrawQueue,
    ::testing::Values (QueueCase {"one copy", 1, CRect (), 1},
                       QueueCase {"the same areas a hundred times", 100, CRect (), 1},
                       QueueCase {"pieces inside an area already pending", 20, CRect (5., 5., 40., 30.), 1}),
    [] (const ::testing::TestParamInfo<QueueCase>& info) { return "case" + std::to_string (info.index); });

} // namespace
} // namespace editortest

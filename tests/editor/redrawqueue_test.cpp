// The X11 frame's redraw queue: areas invalidated again and again before a draw (a view that
// repaints at every idle call while the last draw is still being paced) are drawn once, however
// many copies arrived, so one draw never grows past one frame's work. And nothing is drawn while
// the host hides its window (Ardour does when the user closes a plug-in window, and shows the same
// editor again when it is reopened).

#include "framewindow.h"

#include "vstgui/lib/cdrawcontext.h"

#include <X11/Xutil.h>

#include <chrono>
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
        context->setFillColor (colour);
        context->drawRect (getViewSize (), kDrawFilled);
        CView::draw (context);
    }
    int draws = 0;
    CColor colour = kRedCColor;
};

struct QueueCase
{
    const char* what;
    int copies;          ///< invalidations of each view's area before the draw
    CRect part;          ///< the part of the first view invalidated (view coordinates), empty: all
    int expectedDraws;   ///< per view
};

/// A frame with two views in a top-level window of the test's own connection; the test drives it.
template <typename TestBase>
class TwoViewsInWindow : public FrameInWindow<TestBase>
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
    using FrameInWindow<TestBase>::window;
    using FrameInWindow<TestBase>::openFrame;
};

class RedrawQueue : public TwoViewsInWindow<::testing::TestWithParam<QueueCase>>
{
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

INSTANTIATE_TEST_SUITE_P (
    Copies, RedrawQueue,
    ::testing::Values (QueueCase {"one copy", 1, CRect (), 1},
                       QueueCase {"the same areas a hundred times", 100, CRect (), 1},
                       QueueCase {"pieces inside an area already pending", 20, CRect (5., 5., 40., 30.), 1}),
    [] (const ::testing::TestParamInfo<QueueCase>& info) { return "case" + std::to_string (info.index); });

/// The frame's window pixel at a view's centre as 0xRRGGBB, read by the test's own connection.
unsigned long pixelAt (Display* display, Window window, const CView& view)
{
    const CPoint centre = view.getViewSize ().getCenter ();
    XImage* image = XGetImage (display, window, static_cast<int> (centre.x), static_cast<int> (centre.y), 1, 1,
                               AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel (image, 0, 0) & 0xffffff;
    XDestroyImage (image);
    return pixel;
}

class HiddenWindow : public TwoViewsInWindow<::testing::Test>
{
protected:
    /// Maps the window again and waits until the first view's centre shows `expected`.
    bool showAgainAndWaitFor (unsigned long expected)
    {
        XMapWindow (display, parent);
        XSync (display, False);
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            window->handlePendingEvents ();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            if (pixelAt (display, window->getWindow (), *first) == expected)
                return true;
        }
        return false;
    }
};

TEST_F (HiddenWindow, DrawsNothingWhileTheHostHidesItsWindowAndTheLatestPictureWhenShownAgain)
{
    drawWhenAllowed (*first);
    XUnmapWindow (display, parent);
    XSync (display, False);
    first->draws = second->draws = 0;
    // The view keeps changing (a live spectrum) while nobody can see it: each change is invalidated
    // and comes at a moment when a draw is allowed. The last one is blue.
    const CColor colours[] = {kRedCColor, kGreenCColor, kBlueCColor};
    for (int i = 0; i < 30; ++i)
    {
        first->colour = colours[i % 3];
        first->invalid ();
        window->handlePendingEvents ();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    EXPECT_EQ (first->draws, 0) << "drawn into a window that cannot be seen";
    EXPECT_EQ (second->draws, 0);

    // Shown again: the server's expose brings the last change, drawn once.
    EXPECT_TRUE (showAgainAndWaitFor (0x0000ff))
        << "the window shows " << std::hex << pixelAt (display, window->getWindow (), *first)
        << " where the view's latest colour belongs";
    EXPECT_EQ (first->draws, 1);
}

TEST_F (HiddenWindow, ShownAgainUnchangedItShowsThePictureItHeld)
{
    // The server keeps no pixels of an unmapped window: even when nothing changed meanwhile, the
    // picture must come back, not stay black because it equals the one drawn before.
    drawWhenAllowed (*first);
    XUnmapWindow (display, parent);
    XSync (display, False);
    window->handlePendingEvents ();
    EXPECT_TRUE (showAgainAndWaitFor (0xff0000))
        << "the window shows " << std::hex << pixelAt (display, window->getWindow (), *first)
        << " where the view's unchanged red belongs";
}

} // namespace
} // namespace editortest

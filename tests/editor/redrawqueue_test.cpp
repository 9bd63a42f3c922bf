// The X11 frame's redraw queue: areas invalidated again and again before a draw (a view that
// repaints at every idle call while the last draw is still being paced) are drawn once, however
// many copies arrived, so one draw never grows past one frame's work.

#include "framewindow.h"

#include "vstgui/lib/cdrawcontext.h"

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
        CView::draw (context);
    }
    int draws = 0;
};

struct QueueCase
{
    const char* what;
    int copies;          ///< invalidations of each view's area before the draw
    CRect part;          ///< the part of the first view invalidated (view coordinates), empty: all
    int expectedDraws;   ///< per view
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

INSTANTIATE_TEST_SUITE_P (
    Copies, RedrawQueue,
    ::testing::Values (QueueCase {"one copy", 1, CRect (), 1},
                       QueueCase {"the same areas a hundred times", 100, CRect (), 1},
                       QueueCase {"pieces inside an area already pending", 20, CRect (5., 5., 40., 30.), 1}),
    [] (const ::testing::TestParamInfo<QueueCase>& info) { return "case" + std::to_string (info.index); });

} // namespace
} // namespace editortest

/*
 * Tests the host's ComponentHandler and PlugFrame. ComponentHandler records each edit call in
 * order, hands each one to a listener, counts edits begun but not ended, and answers IPlugFrame
 * and IRunLoop only after setActsAsFrame and setRunLoop switch them on. PlugFrame forwards timer
 * registration to a RunLoop whose clock the test drives. It also passes resize requests through an
 * optional handler before sizing the view. NullTimer and SizedView stand in for a plug-in's timer
 * and view.
 */
#include "host/componenthandler.h"

#include "host/runloop.h"

#include "public.sdk/source/common/pluginview.h"

#include "answers.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

// Counts timer calls; addRef and release return a constant and never delete, so the object can
// live on the stack.
class NullTimer : public Linux::ITimerHandler
{
public:
    void PLUGIN_API onTimer () override { ++calls; }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }
    int calls = 0;
};

/// A view that records the sizes the frame gives it.
class SizedView : public CPluginView
{
public:
    // Records each size before the base class applies it, so a test can tell whether the frame
    // reached the view.
    tresult PLUGIN_API onSize (ViewRect* newSize) override
    {
        sizes.push_back (*newSize);
        return CPluginView::onSize (newSize);
    }
    std::vector<ViewRect> sizes;
};

} // namespace

TEST (ComponentHandler, RecordsEditsInOrderAndCountsOpenOnes)
{
    ComponentHandler handler;
    std::vector<EditCall::Kind> heard;
    // The listener hears every call, so its count must match calls ().
    handler.setListener ([&] (const EditCall& call) { heard.push_back (call.kind); });
    handler.beginEdit (19);
    handler.performEdit (19, 0.75);
    handler.beginEdit (2);
    // This ends parameter 19 but leaves parameter 2 begun, so one edit stays open. The five calls
    // are begin, perform, begin, end and restart, which puts perform at index 1 and restart at
    // index 4.
    handler.endEdit (19);
    handler.restartComponent (kLatencyChanged);
    auto calls = handler.calls ();
    ASSERT_EQ (calls.size (), 5u);
    EXPECT_EQ (calls[1].kind, EditCall::performEdit);
    EXPECT_EQ (calls[1].id, 19u);
    EXPECT_EQ (calls[1].value, 0.75);
    EXPECT_EQ (calls[4].flags, kLatencyChanged);
    EXPECT_EQ (heard.size (), 5u);
    EXPECT_EQ (handler.openEdits (), 1) << "parameter 2 was never ended";
    handler.clearCalls ();
    EXPECT_TRUE (handler.calls ().empty ());
}

TEST (ComponentHandler, IsAFrameOnlyWhenAskedAndAnswersRunLoopOnlyWithOne)
{
    ComponentHandler handler;
    RunLoop loop;
    EXPECT_TRUE (answers (&handler, IComponentHandler_iid));
    EXPECT_FALSE (answers (&handler, IPlugFrame_iid));
    EXPECT_FALSE (answers (&handler, Linux::IRunLoop_iid));

    handler.setActsAsFrame (true);
    EXPECT_TRUE (answers (&handler, IPlugFrame_iid));
    // Acting as a frame is not enough: without a loop the handler still refuses IRunLoop.
    EXPECT_FALSE (answers (&handler, Linux::IRunLoop_iid)) << "no editor yet, so no run loop (Ardour 7)";

    handler.setRunLoop (&loop);
    EXPECT_TRUE (answers (&handler, Linux::IRunLoop_iid));
    handler.setRunLoop (nullptr);
    EXPECT_FALSE (answers (&handler, Linux::IRunLoop_iid));
    // answers releases every reference it gets, so zero here means each query above was balanced.
    EXPECT_EQ (handler.outstandingReferences (), 0);
}

TEST (PlugFrame, ForwardsTimersToItsLoop)
{
    PlugFrame frame;
    NullTimer timer;
    EXPECT_EQ (frame.registerTimer (&timer, 1), kResultFalse) << "no loop";
    // The loop reads its time from this variable through the lambda; moving it 1 ms forward makes
    // the 1 ms timer due.
    RunLoop::TimePoint now {};
    RunLoop loop ([&] { return now; });
    frame.setRunLoop (&loop);
    ASSERT_EQ (frame.registerTimer (&timer, 1), kResultOk);
    now += std::chrono::milliseconds (1);
    // With the clock 1 ms past registration the timer is due, so one pump calls it exactly once.
    loop.pump (0);
    EXPECT_EQ (timer.calls, 1);
    EXPECT_EQ (frame.unregisterTimer (&timer), kResultOk);
    EXPECT_EQ (loop.timerCount (), 0u);
}

TEST (PlugFrame, ResizeAsksTheHandlerThenSizesTheView)
{
    PlugFrame frame;
    auto view = owned (new SizedView);
    ViewRect wanted (0, 0, 800, 500);
    EXPECT_EQ (frame.resizeView (view, &wanted), kResultOk);
    ASSERT_EQ (view->sizes.size (), 1u);
    EXPECT_EQ (view->sizes[0].getWidth (), 800);

    // The handler accepts widths up to 1000. A width of 2000 is refused, so resizeView returns
    // kResultFalse and the view keeps its single recorded size.
    frame.setResizeHandler ([] (const ViewRect& rect) { return rect.getWidth () <= 1000; });
    ViewRect tooWide (0, 0, 2000, 500);
    EXPECT_EQ (frame.resizeView (view, &tooWide), kResultFalse);
    EXPECT_EQ (view->sizes.size (), 1u) << "a refused size does not reach the view";
    // Both the accepted and the refused request are recorded.
    EXPECT_EQ (frame.resizeRequests ().size (), 2u);
    EXPECT_EQ (frame.resizeView (nullptr, &wanted), kInvalidArgument);
}

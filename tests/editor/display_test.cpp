// Display blocks into the open editor's curve view, on both transports: the host queue's
// receiver calls and the message fallback ("DataExchange" messages through notify).

#include "editorfixture.h"

#include "common/displayblock.h"
#include "host/hostcontext.h"

#include "pluginterfaces/vst/ivstdataexchange.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cmath>
#include <functional>

namespace editortest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

tolvane::DisplayBlock blockWithLevel (double level, float magnitude = 0.5f)
{
    tolvane::DisplayBlock block {};
    for (int b = 0; b < tolvane::kNumBands; ++b)
        block.bands[b] = tolvane::BandParams {1., 0.5, 0.3, 0.5, 0., 0.};
    block.designRate = 96000.;
    block.level = level;
    block.sampleRate = 48000;
    for (auto& m : block.magnitudes)
        m = magnitude;
    return block;
}

/// A "DataExchange" message as the SDK's handler sends it; without Data when block is null.
IPtr<IMessage> exchangeMessage (vmeqhost::HostContext& context, const tolvane::DisplayBlock* block)
{
    TUID cid, iid;
    IMessage::iid.toTUID (cid);
    IMessage::iid.toTUID (iid);
    IMessage* message = nullptr;
    context.createInstance (cid, iid, reinterpret_cast<void**> (&message));
    auto owned = Steinberg::owned (message);
    message->setMessageID ("DataExchange");
    message->getAttributes ()->setInt ("UserContextID", 0);
    if (block)
        message->getAttributes ()->setBinary ("Data", block, sizeof (*block));
    return owned;
}

struct Delivery
{
    const char* what;
    /// Delivers to the controller; returns the result of notify, or kResultOk for receiver calls.
    std::function<tresult (tolvane::VMEQ_Controller&, vmeqhost::HostContext&)> deliver;
    double expectedLevelDb;   ///< NAN: the view keeps its level
    int smoothingSteps;       ///< blocks that reached the view
    tresult expectedResult;
};

class DisplayDelivery : public InProcessEditor, public ::testing::WithParamInterface<Delivery>
{
};

TEST_P (DisplayDelivery, ReachesTheCurveViewAsThePartSays)
{
    const Delivery& c = GetParam ();
    open ();
    auto* curve = findControl<VSTGUI::EQCurveView> (editor, -1);
    ASSERT_NE (curve, nullptr);
    curve->levelDb = -99.; // a mark that any delivered block overwrites
    vmeqhost::HostContext context;
    EXPECT_EQ (c.deliver (*controller, context), c.expectedResult) << c.what;
    if (std::isnan (c.expectedLevelDb))
        EXPECT_EQ (curve->levelDb, -99.) << c.what;
    else
        EXPECT_DOUBLE_EQ (curve->levelDb, c.expectedLevelDb) << c.what;
    // Every block smooths the power of each bin once: after n blocks of m from silence,
    // m² (1 - aⁿ) with a = exp (-10000 / 48000).
    const double a = std::exp (-10000. / 48000.);
    const double expectedPower = 0.25 * (1. - std::pow (a, c.smoothingSteps));
    EXPECT_NEAR (curve->powers[700], expectedPower, 1e-6) << c.what;
    pump (20); // and it draws
}

tresult queued (tolvane::VMEQ_Controller& controller, std::vector<DataExchangeBlock> blocks)
{
    controller.onDataExchangeBlocksReceived (0, uint32 (blocks.size ()), blocks.empty () ? nullptr : blocks.data (), false);
    return kResultOk;
}

const tolvane::DisplayBlock kQuarter = blockWithLevel (0.25);
const tolvane::DisplayBlock kHalf = blockWithLevel (0.5);
const tolvane::DisplayBlock kFull = blockWithLevel (1.0);

INSTANTIATE_TEST_SUITE_P (
    Transports, DisplayDelivery,
    ::testing::Values (
        Delivery {"message with Data",
                  [] (tolvane::VMEQ_Controller& c, vmeqhost::HostContext& ctx) {
                      return c.notify (exchangeMessage (ctx, &kFull));
                  },
                  12., 1, kResultOk},
        Delivery {"message without Data",
                  [] (tolvane::VMEQ_Controller& c, vmeqhost::HostContext& ctx) {
                      return c.notify (exchangeMessage (ctx, nullptr));
                  },
                  NAN, 0, kResultFalse},
        Delivery {"queue: three blocks, the middle one invalid",
                  [] (tolvane::VMEQ_Controller& c, vmeqhost::HostContext&) {
                      return queued (c, {{const_cast<tolvane::DisplayBlock*> (&kQuarter), sizeof (kQuarter), 0},
                                         {const_cast<tolvane::DisplayBlock*> (&kFull), sizeof (kFull),
                                          InvalidDataExchangeBlockID},
                                         {const_cast<tolvane::DisplayBlock*> (&kHalf), sizeof (kHalf), 1}});
                  },
                  0., 2, kResultOk},
        Delivery {"queue: no blocks",
                  [] (tolvane::VMEQ_Controller& c, vmeqhost::HostContext&) { return queued (c, {}); }, NAN, 0,
                  kResultOk},
        Delivery {"queue: a block shorter than a DisplayBlock",
                  [] (tolvane::VMEQ_Controller& c, vmeqhost::HostContext&) {
                      return queued (c, {{const_cast<tolvane::DisplayBlock*> (&kFull), 100, 0}});
                  },
                  NAN, 0, kResultOk}),
    [] (const ::testing::TestParamInfo<Delivery>& info) { return "case" + std::to_string (info.index); });

} // namespace
} // namespace editortest

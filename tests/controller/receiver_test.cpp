// Display blocks reaching the registered EQ-curve sinks, through the receiver interface
// and through the exchange's message fallback.

#include "controllerfixture.h"

#include "common/displayblock.h"
#include "controller/eqcurveviewcontroller.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "vstgui/uidescription/uiattributes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// One record per delivery to a sink. It holds which sink received the block and a sample of the
// block's fields, enough to tell each block apart.
struct Seen
{
    int sink;
    double level;
    uint8_t bypass;
    uint32_t sampleRate;
    double designRate;
    double band3Hz;
    float firstMagnitude;
    float lastMagnitude;
};

// Every sink appends to one shared log, so the log keeps the order of deliveries across all sinks.
class RecordingSink : public DisplaySink
{
public:
    RecordingSink (int number, std::vector<Seen>& log) : number (number), log (log) {}
    void showDisplayBlock (const DisplayBlock& b) override
    {
        // bands[2] is the third band, hence the band3Hz field in Seen.
        log.push_back ({number, b.level, b.bypass, b.sampleRate, b.designRate, b.bands[2].hz, b.magnitudes[0],
                        b.magnitudes[kNumSpectrumBins - 1]});
    }
    int number;
    std::vector<Seen>& log;
};

// Every field that varies is derived from level: band 3 at level / 2, first magnitude level, last
// magnitude -level. So one number identifies a block, and each copied field can be checked against
// it.
std::unique_ptr<DisplayBlock> displayBlock (double level)
{
    auto b = std::make_unique<DisplayBlock> ();
    b->level = level;
    b->bypass = 1;
    b->sampleRate = 44100;
    b->designRate = 88200.0;
    b->bands[2].hz = level / 2;
    b->magnitudes[0] = float (level);
    b->magnitudes[kNumSpectrumBins - 1] = float (-level);
    return b;
}

DataExchangeBlock exchangeBlock (DisplayBlock& b, DataExchangeBlockID id = 0)
{
    // Wraps the block as a data pointer, a size and a block ID. The ID is 0 by default, which the
    // receiver accepts.
    return {&b, kDisplayBlockSize, id};
}

class Receiver : public ControllerFixture
{
protected:
    // The three sinks are made here but not registered; each test adds the ones it needs.
    void SetUp () override
    {
        ControllerFixture::SetUp ();
        for (int i = 0; i < 3; ++i)
            sinks.push_back (std::make_unique<RecordingSink> (i, log));
    }
    // Every sink is removed, registered or not, before the fixture's own teardown. The
    // controller's list holds raw pointers to them, and the sinks die with this fixture.
    void TearDown () override
    {
        for (auto& s : sinks)
            controller->removeCurveController (s.get ());
        ControllerFixture::TearDown ();
    }
    void deliver (std::vector<DataExchangeBlock> blocks)
    {
        // Delivers with user context 0 and marks the call as not on a background thread.
        controller->onDataExchangeBlocksReceived (0, uint32 (blocks.size ()), blocks.data (), false);
    }
    std::vector<int> sinkOrder () const
    {
        std::vector<int> order;
        for (const auto& s : log)
            order.push_back (s.sink);
        return order;
    }

    std::vector<Seen> log;
    std::vector<std::unique_ptr<RecordingSink>> sinks;
};

TEST_F (Receiver, EverySinkGetsEveryBlockInRegistrationOrder)
{
    controller->addCurveController (sinks[1].get ());
    controller->addCurveController (sinks[0].get ());
    auto a = displayBlock (0.25), b = displayBlock (0.5), c = displayBlock (0.75);
    deliver ({exchangeBlock (*a), exchangeBlock (*b), exchangeBlock (*c)});
    // The sinks were registered as 1 then 0. Each block reaches both sinks before the next block
    // reaches any, so the order repeats 1, 0 once per block.
    ASSERT_EQ (sinkOrder (), (std::vector<int> {1, 0, 1, 0, 1, 0}));
    const double levels[] = {0.25, 0.25, 0.5, 0.5, 0.75, 0.75};
    for (size_t i = 0; i < log.size (); ++i)
    {
        EXPECT_EQ (log[i].level, levels[i]);
        EXPECT_EQ (log[i].bypass, 1);
        EXPECT_EQ (log[i].sampleRate, 44100u);
        EXPECT_EQ (log[i].designRate, 88200.0);
        EXPECT_EQ (log[i].band3Hz, levels[i] / 2);
        EXPECT_EQ (log[i].firstMagnitude, float (levels[i]));
        EXPECT_EQ (log[i].lastMagnitude, float (-levels[i]));
    }
}

TEST_F (Receiver, BlocksThatHoldNoDisplayBlockAreSkipped)
{
    controller->addCurveController (sinks[0].get ());
    auto a = displayBlock (0.125), b = displayBlock (0.5), c = displayBlock (0.875);
    DataExchangeBlock shortBlock = exchangeBlock (*b);
    shortBlock.size = kDisplayBlockSize - 1;
    // Three of the five blocks hold nothing to show: one with the invalid block ID, one a byte
    // short of a display block, and one with no data. The last block, with ID 7, shows that any
    // other ID is taken.
    deliver ({exchangeBlock (*a), exchangeBlock (*b, InvalidDataExchangeBlockID), shortBlock,
              DataExchangeBlock {nullptr, kDisplayBlockSize, 3}, exchangeBlock (*c, 7)});
    ASSERT_EQ (log.size (), 2u);
    EXPECT_EQ (log[0].level, 0.125);
    EXPECT_EQ (log[1].level, 0.875);
}

TEST_F (Receiver, NoBlocksOrNoSinksChangeNothing)
{
    auto a = displayBlock (0.5);
    deliver ({exchangeBlock (*a)});
    controller->addCurveController (sinks[0].get ());
    deliver ({});
    // A null block array with a count of 4 must be ignored, not read.
    controller->onDataExchangeBlocksReceived (0, 4, nullptr, false);
    EXPECT_TRUE (log.empty ());
}

TEST_F (Receiver, ABlockAtAnOddAddressIsStillRead)
{
    controller->addCurveController (sinks[0].get ());
    // The spare byte lets the copy start at an odd address, so the receiver must read the block
    // without relying on its alignment.
    std::vector<char> memory (kDisplayBlockSize + 1);
    auto a = displayBlock (0.375);
    std::memcpy (memory.data () + 1, a.get (), kDisplayBlockSize);
    deliver ({DataExchangeBlock {memory.data () + 1, kDisplayBlockSize, 0}});
    ASSERT_EQ (log.size (), 1u);
    EXPECT_EQ (log[0].level, 0.375);
    EXPECT_EQ (log[0].lastMagnitude, -0.375f);
}

TEST_F (Receiver, RemovingASinkKeepsTheOthersInOrder)
{
    for (auto& s : sinks)
        controller->addCurveController (s.get ());
    // This sink was never registered; removing it must leave the list untouched.
    RecordingSink stranger (9, log);
    controller->removeCurveController (&stranger);
    EXPECT_EQ (controller->getCurveControllers ().size (), 3u);
    // Removing the middle sink closes the gap without reordering the rest.
    controller->removeCurveController (sinks[1].get ());
    const auto& list = controller->getCurveControllers ();
    ASSERT_EQ (list.size (), 2u);
    EXPECT_EQ (list[0], sinks[0].get ());
    EXPECT_EQ (list[1], sinks[2].get ());
    auto a = displayBlock (0.5);
    deliver ({exchangeBlock (*a)});
    EXPECT_EQ (sinkOrder (), (std::vector<int> {0, 2}));
}

TEST_F (Receiver, QueueNoticesChangeNothing)
{
    controller->addCurveController (sinks[0].get ());
    TBool background = false;
    // background starts out false, so this only shows that queueOpened does not ask for delivery
    // on a background thread.
    controller->queueOpened (0, kDisplayBlockSize, background);
    EXPECT_FALSE (background);
    controller->queueClosed (0);
    EXPECT_TRUE (log.empty ());
}

IPtr<IMessage> message (const char* id)
{
    // owned() takes over the new message's first reference, so the returned IPtr holds the only
    // one.
    auto m = Steinberg::owned (new HostMessage);
    m->setMessageID (id);
    return IPtr<IMessage> (m);
}

TEST_F (Receiver, TheMessageFallbackDeliversLikeTheQueue)
{
    controller->addCurveController (sinks[0].get ());
    auto a = displayBlock (0.625);

    // The fallback takes the same three steps as a queue. First comes an opened notice naming the
    // context and block size, then data messages, then a closed notice, each tagged with
    // UserContextID.
    auto opened = message ("DataExchangeQueueOpened");
    opened->getAttributes ()->setInt ("UserContextID", 0);
    opened->getAttributes ()->setInt ("BlockSize", kDisplayBlockSize);
    EXPECT_EQ (controller->notify (opened), kResultOk);

    auto data = message ("DataExchange");
    data->getAttributes ()->setInt ("UserContextID", 0);
    data->getAttributes ()->setBinary ("Data", a.get (), kDisplayBlockSize);
    EXPECT_EQ (controller->notify (data), kResultOk);
    ASSERT_EQ (log.size (), 1u);
    EXPECT_EQ (log[0].level, 0.625);

    auto closed = message ("DataExchangeQueueClosed");
    closed->getAttributes ()->setInt ("UserContextID", 0);
    EXPECT_EQ (controller->notify (closed), kResultOk);
    // Closing the queue delivers nothing further.
    EXPECT_EQ (log.size (), 1u);
}

TEST_F (Receiver, MessagesTheExchangeDoesNotTake)
{
    controller->addCurveController (sinks[0].get ());
    auto noData = message ("DataExchange");
    noData->getAttributes ()->setInt ("UserContextID", 0);
    // A DataExchange message with no Data attribute is not taken.
    EXPECT_EQ (controller->notify (noData), kResultFalse);

    auto shortData = message ("DataExchange");
    shortData->getAttributes ()->setInt ("UserContextID", 0);
    // Sixteen zero bytes, far short of kDisplayBlockSize.
    const char bytes[16] = {};
    shortData->getAttributes ()->setBinary ("Data", bytes, sizeof (bytes));
    controller->notify (shortData); // taken by the exchange, but holds no display block
    EXPECT_TRUE (log.empty ());

    EXPECT_EQ (controller->notify (message ("Unknown")), kResultFalse);
    // A null message is treated as an invalid argument, not as a refusal.
    EXPECT_EQ (controller->notify (nullptr), kInvalidArgument);
}

// Hostile display blocks sent as messages (NaN, infinite and huge magnitudes, NaN band and
// Level values, a rate of 0) reach a real curve view and leave nothing behind: after one clean
// block its spectrum and curve are finite and within what the clean block can give.
TEST_F (Receiver, HostileBlocksDoNotOutliveThemselvesInTheView)
{
    // A real 600 by 300 view, with a curve controller bound to it through verifyView, so the
    // blocks pass through the controller into the view's own state.
    auto view = VSTGUI::makeOwned<VSTGUI::EQCurveView> (VSTGUI::CRect (0, 0, 600, 300), nullptr, -1, nullptr);
    auto curve = std::make_unique<EQCurveViewController<VMEQ_Controller>> (controller.get ());
    curve->verifyView (view, VSTGUI::UIAttributes (), nullptr);
    ASSERT_EQ (curve->getView (), view.get ());

    auto opened = message ("DataExchangeQueueOpened");
    opened->getAttributes ()->setInt ("UserContextID", 0);
    opened->getAttributes ()->setInt ("BlockSize", kDisplayBlockSize);
    ASSERT_EQ (controller->notify (opened), kResultOk);
    auto send = [&] (const DisplayBlock& block) {
        auto data = message ("DataExchange");
        data->getAttributes ()->setInt ("UserContextID", 0);
        data->getAttributes ()->setBinary ("Data", &block, kDisplayBlockSize);
        EXPECT_EQ (controller->notify (data), kResultOk);
    };

    // Each value in turn fills every magnitude of one block.
    const float hostile[] = {std::nanf (""), HUGE_VALF, -HUGE_VALF, std::numeric_limits<float>::max (),
                             -std::numeric_limits<float>::max ()};
    for (float bad : hostile)
    {
        auto block = std::make_unique<DisplayBlock> ();
        std::fill (std::begin (block->magnitudes), std::end (block->magnitudes), bad);
        for (auto& band : block->bands)
            band = {std::nan (""), std::nan (""), std::nan (""), std::nan (""), std::nan (""), std::nan ("")};
        block->level = std::nan ("");
        block->designRate = std::nan ("");
        // bad != bad holds only for NaN, so the NaN block also carries a sample rate of 0 and the
        // others 48000.
        block->sampleRate = bad != bad ? 0u : 48000u;
        send (*block);
    }

    auto clean = displayBlock (0.5);
    // Every magnitude is 0.5, so a clean result is at most 0.5 as a magnitude and 0.5 squared,
    // 0.25, as a power.
    std::fill (std::begin (clean->magnitudes), std::end (clean->magnitudes), 0.5f);
    clean->sampleRate = 48000;
    clean->designRate = 96000.0;
    clean->bypass = 0;
    for (auto& band : clean->bands)
        band = {1.0, 0.5, 0.4, 0.75, 0.0, 1.0 / 3.0};
    send (*clean);

    for (int i = 0; i < kNumSpectrumBins; ++i)
    {
        // A leftover NaN fails both comparisons, so this also checks that nothing from the hostile
        // blocks remains.
        ASSERT_TRUE (view->powers[i] >= 0.0f && view->powers[i] <= 0.25f) << "bin " << i << ": " << view->powers[i];
        ASSERT_TRUE (view->magnitudes[i] >= 0.0f && view->magnitudes[i] <= 0.5f) << "bin " << i;
    }
    EXPECT_EQ (view->levelDb, 0.0);
    for (const auto& band : view->bandFilters)
        EXPECT_TRUE (std::isfinite (band.magnitudeAt (1000.0)));
    curve.reset ();
}

/// A message whose attribute list is missing, as a careless host might send.
class BareMessage : public IMessage
{
public:
    // Answers as a data message, so the controller goes on to ask for the attributes.
    const char* PLUGIN_API getMessageID () override { return "DataExchange"; }
    void PLUGIN_API setMessageID (const char*) override {}
    IAttributeList* PLUGIN_API getAttributes () override { return nullptr; }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // The counts are fixed because the object lives on the stack and is never deleted through
    // release.
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }
};

TEST_F (Receiver, AMessageWithoutAttributesIsRefused)
{
    BareMessage bare;
    // The missing attribute list is met with a refusal.
    EXPECT_EQ (controller->notify (&bare), kResultFalse);
}

} // namespace
} // namespace tolvane::test

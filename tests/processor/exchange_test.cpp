// The display exchange on both transports: one DisplayBlock per processed block with the
// fields the controller reads, nothing while the one block is in flight, and nothing before
// connect, after disconnect or into a closed queue.

#include "tests/processor/exchangehost.h"
#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

enum class Transport
{
    hostQueue, ///< the test host's data-exchange queue
    messages,  ///< no queue: messages to the peer, sent by a timer on the module's run loop
    scripted,  ///< a queue that misbehaves as a test tells it
};

/// A processor connected to a peer through one of the transports.
struct ExchangeRig
{
    // Decides what hostContext offers the processor and which queue the constructor wires.
    Transport transport;
    // Declared first, so the module's run loop is in place before the processor is built and stays
    // until after the processor is gone.
    ModuleRunLoopLease runLoop;
    vmeqhost::DataExchangeQueue hostQueue;
    ScriptedQueue scripted;
    ScriptedContext context;
    PeerConnection peer;
    // Declared last, so it is destroyed first, while the queues, context and peer it may still
    // touch are alive.
    ProcessorRef p;

    // Only the hostQueue and scripted transports wire a queue to the peer. With messages the host
    // offers no queue, so the processor must send through the peer connection.
    explicit ExchangeRig (Transport t) : transport (t)
    {
        if (t == Transport::hostQueue)
        {
            context.host.setDataExchangeQueue (&hostQueue);
            hostQueue.setReceiver (&peer.received);
        }
        if (t == Transport::scripted)
        {
            context.queue = &scripted;
            scripted.receiver = &peer.received;
        }
    }

    ~ExchangeRig ()
    {
        // Deactivate, disconnect, terminate: the processor closes its queue and leaves the peer
        // before the members it uses are destroyed.
        p->setActive (false);
        p->disconnect (&peer);
        p->terminate ();
    }

    // The scripted context answers IDataExchangeHandler with the scripted queue. Every other
    // transport gets the plain test host context.
    FUnknown* hostContext ()
    {
        if (transport == Transport::scripted)
            return &context;
        return static_cast<Vst::IHostApplication*> (&context.host);
    }

    // Calls initialize, connect, bus arrangement, setup and activation in a host's order. channels
    // 1 selects mono and any other value stereo, for both input and output.
    void start (double rate, int channels = 2, int32 maxBlock = 512)
    {
        ASSERT_EQ (p->initialize (hostContext ()), kResultOk);
        ASSERT_EQ (p->connect (&peer), kResultOk);
        SpeakerArrangement arr = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        p->setBusArrangements (&arr, 1, &arr, 1);
        auto setup = makeSetup (rate, maxBlock, kSample32);
        ASSERT_EQ (p->setupProcessing (setup), kResultOk);
        ASSERT_EQ (p->setActive (true), kResultOk);
        // Pumps once so that the queue opening, or anything sent during activation, reaches the
        // peer before the test starts counting.
        deliver ();
    }

    /// The host's main or UI thread passes what was sent on to the controller.
    void deliver ()
    {
        // All three paths are pumped whatever the transport, so one call serves every rig.
        hostQueue.pump ();
        scripted.deliver ();
        runLoop.pump ();
    }

    const std::vector<DisplayBlock>& received () const { return peer.received.blocks; }

    // Fills two input channels with a sine of the given amplitude, its phase starting at n.
    // silence is the input bus's per-channel silence bit mask, and changes, if given, travel with
    // this block.
    void processBlock (int n, ParamChanges* changes = nullptr, uint64 silence = 0, double amplitude = 0.5)
    {
        AudioBlock<float> block (2, n);
        for (auto& ch : block.in)
            for (int s = 0; s < n; ++s)
                ch[static_cast<size_t> (s)] = static_cast<float> (amplitude * std::sin (0.05 * (s + n)));
        block.inBus.silenceFlags = silence;
        block.data.inputParameterChanges = changes;
        ASSERT_EQ (p->process (block.data), kResultOk);
    }
};

class DisplayExchange : public ::testing::TestWithParam<Transport> {};

TEST_P (DisplayExchange, OneBlockPerProcessCallWithTheFields)
{
    ExchangeRig rig (GetParam ());
    rig.start (44100.0);
    EXPECT_EQ (rig.peer.received.opened, 1);
    ASSERT_EQ (rig.peer.received.blockSizes.size (), 1u);
    // The processor asks for one block of this size when the queue opens; QueueConfiguration
    // checks the same value on the scripted queue.
    EXPECT_EQ (rig.peer.received.blockSizes[0], 16656u);

    // The changes go only with the first block, yet the last block must still carry the values
    // they set.
    PathValues v = mixedBandsB ();
    v.bypass = true;
    ParamChanges changes;
    fillChanges (changes, v);
    int sent = 0;
    for (int i = 0; i < 12; ++i)
    {
        rig.processBlock (256, i == 0 ? &changes : nullptr);
        rig.deliver ();
        ++sent;
        // Every process call followed by a delivery yields exactly one more block, never two and
        // never none.
        ASSERT_EQ (static_cast<int> (rig.received ().size ()), sent);
    }
    const DisplayBlock& last = rig.received ().back ();
    for (int b = 0; b < kNumBands; ++b)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            EXPECT_EQ (last.bands[b][k], v.bands[b][k]);
    // At 44100 Hz the block reports a design rate of twice the host rate; DisplayRates covers
    // other rates.
    EXPECT_EQ (last.designRate, 88200.0);
    EXPECT_EQ (last.bypass, 1);
    EXPECT_EQ (last.level, v.level);
    EXPECT_EQ (last.sampleRate, 44100u);
    // The sent magnitudes must match the processor's current ones byte for byte.
    EXPECT_EQ (std::memcmp (last.magnitudes, rig.p->getMagnitudes (), sizeof last.magnitudes), 0);
    float peak = 0.0f;
    for (float m : last.magnitudes)
        peak = std::max (peak, m);
    EXPECT_GT (peak, 0.01f); // 3072 samples made frames
    // The processor sent no message that the exchange handler could not take.
    EXPECT_EQ (rig.peer.otherMessages, 0);
}

TEST_P (DisplayExchange, NothingIsSentWhileTheBlockIsInFlight)
{
    ExchangeRig rig (GetParam ());
    rig.start (48000.0);
    ParamChanges first, second;
    first.set (tolvane::Level, 0.1);
    second.set (tolvane::Level, 0.9);
    rig.processBlock (64, &first);
    rig.processBlock (64, &second); // no free block: nothing sent
    rig.processBlock (64);
    rig.deliver ();
    // With one block and no delivery between the calls, only the first call sends, so the peer
    // sees level 0.1 and not 0.9.
    ASSERT_EQ (rig.received ().size (), 1u);
    EXPECT_EQ (rig.received ()[0].level, 0.1);
    if (GetParam () == Transport::hostQueue)
    {
        EXPECT_EQ (rig.hostQueue.blocksDelivered (), 1);
        // Each call after the first tried to lock a block and failed.
        EXPECT_GE (rig.hostQueue.lockFailures (), 2);
    }

    rig.processBlock (64); // the first call after the delivery sends the present state
    rig.deliver ();
    ASSERT_EQ (rig.received ().size (), 2u);
    EXPECT_EQ (rig.received ()[1].level, 0.9);
}

TEST_P (DisplayExchange, SilentBlocksStillSendThePreviousMagnitudes)
{
    ExchangeRig rig (GetParam ());
    rig.start (48000.0);
    for (int i = 0; i < 5; ++i)
    {
        rig.processBlock (512);
        rig.deliver ();
    }
    // Snapshot of the magnitudes after five sounding blocks.
    std::vector<float> before (rig.p->getMagnitudes (), rig.p->getMagnitudes () + kNumSpectrumBins);
    // Silence mask 3 sets bits 0 and 1, flagging both stereo input channels as silent.
    rig.processBlock (512, nullptr, 3);
    rig.deliver ();
    ASSERT_EQ (rig.received ().size (), 6u);
    // Four bytes per float: the silent block still went out, carrying the earlier magnitudes
    // unchanged.
    EXPECT_EQ (std::memcmp (rig.received ().back ().magnitudes, before.data (), before.size () * 4), 0);
}

TEST_P (DisplayExchange, FlushBlocksSendNothing)
{
    ExchangeRig rig (GetParam ());
    rig.start (48000.0);
    ParamChanges changes;
    changes.set (tolvane::Level, 0.2);
    // A zero-initialised ProcessData carries no samples and no buffers, only parameter changes, as
    // a flush call does. Such a call must not send a block.
    ProcessData flush {};
    flush.inputParameterChanges = &changes;
    rig.p->process (flush);
    rig.deliver ();
    EXPECT_TRUE (rig.received ().empty ());
}

TEST_P (DisplayExchange, ReactivationUsesAFreshBlock)
{
    ExchangeRig rig (GetParam ());
    rig.start (48000.0);
    rig.processBlock (64);
    // A second deactivation in a row must also succeed.
    ASSERT_EQ (rig.p->setActive (false), kResultOk);
    ASSERT_EQ (rig.p->setActive (false), kResultOk);
    ASSERT_EQ (rig.p->setActive (true), kResultOk);
    rig.deliver ();
    ParamChanges changes;
    changes.set (tolvane::Level, 0.33);
    rig.processBlock (64, &changes);
    rig.deliver ();
    ASSERT_FALSE (rig.received ().empty ());
    EXPECT_EQ (rig.received ().back ().level, 0.33);
    // Each activation opens the queue anew, so the peer saw two openings.
    EXPECT_EQ (rig.peer.received.opened, 2);
}

// A host that delivers inside freeBlock lets the processor hold a block for its next call;
// once that queue is closed the block must never be written again.
TEST (DisplayExchangeScripted, ClosedQueueIsNeverWrittenAgain)
{
    ExchangeRig rig (Transport::scripted);
    // freeBlock now delivers at once, so the block is free again within the same process call and
    // the processor can lock it for its next call.
    rig.scripted.deliverAtOnce = true;
    rig.start (48000.0);
    rig.processBlock (64); // sends, and holds the block again at once
    ASSERT_EQ (rig.received ().size (), 1u);
    ASSERT_EQ (rig.p->setActive (false), kResultOk);
    ASSERT_EQ (rig.scripted.queues.size (), 1u);
    // Fills the first queue's block with a marker after deactivation closed that queue; any later
    // write into it would change these bytes.
    std::memset (rig.scripted.queues[0].memory[0], 0x5A, rig.scripted.queues[0].blockSize);
    ASSERT_EQ (rig.p->setActive (true), kResultOk);
    ParamChanges changes;
    changes.set (tolvane::Level, 0.33);
    rig.processBlock (64, &changes);
    // Reactivation opened a second queue, and the new display block went through that one.
    ASSERT_EQ (rig.scripted.queues.size (), 2u);
    ASSERT_EQ (rig.received ().size (), 2u);
    EXPECT_EQ (rig.received ().back ().level, 0.33);
    const auto* closed = static_cast<const unsigned char*> (rig.scripted.queues[0].memory[0]);
    for (uint32 i = 0; i < rig.scripted.queues[0].blockSize; ++i)
        ASSERT_EQ (closed[i], 0x5A) << "byte " << i;
}

TEST_P (DisplayExchange, NothingBeforeConnectOrAfterDisconnect)
{
    ExchangeRig rig (GetParam ());
    // Initialised and activated without connect: audio is processed, but there is no peer to send
    // to.
    ASSERT_EQ (rig.p->initialize (rig.hostContext ()), kResultOk);
    auto setup = makeSetup (48000.0, 256, kSample32);
    rig.p->setupProcessing (setup);
    rig.p->setActive (true);
    AudioBlock<float> block (2, 64);
    std::fill (block.in[0].begin (), block.in[0].end (), 0.5f);
    rig.p->process (block.data);
    // kUntouched is the value the output starts with, so a changed sample shows that process ran.
    EXPECT_NE (block.result (0)[40], AudioBlock<float>::kUntouched); // the audio was processed
    rig.deliver ();
    EXPECT_TRUE (rig.received ().empty ());

    rig.p->setActive (false);
    // Connecting while inactive succeeds, and a second connect of the same peer is refused.
    ASSERT_EQ (rig.p->connect (&rig.peer), kResultOk);
    EXPECT_EQ (rig.p->connect (&rig.peer), kResultFalse);
    rig.p->setActive (true);
    rig.processBlock (64);
    rig.deliver ();
    EXPECT_EQ (rig.received ().size (), 1u);

    rig.p->setActive (false);
    PeerConnection stranger;
    EXPECT_EQ (rig.p->disconnect (&stranger), kResultFalse); // the handler goes all the same
    rig.processBlock (64);
    rig.deliver ();
    // Nothing more is sent after the disconnect call, even though it named a different peer.
    EXPECT_EQ (rig.received ().size (), 1u);
    EXPECT_EQ (rig.p->disconnect (&rig.peer), kResultOk);
}

// The scripted transport is left out here; it has its own tests.
INSTANTIATE_TEST_SUITE_P (Transports, DisplayExchange,
                          ::testing::Values (Transport::hostQueue, Transport::messages),
                          [] (const ::testing::TestParamInfo<Transport>& info) {
                              // Gives the test output readable names instead of parameter indices.
                              return info.param == Transport::hostQueue ? "HostQueue" : "Messages";
                          });

struct RateCase
{
    // rate is the host sample rate passed to setupProcessing; sampleRate and designRate are what
    // the display block must report.
    double rate;
    uint32 sampleRate;
    double designRate;
};

class DisplayRates : public ::testing::TestWithParam<RateCase> {};

TEST_P (DisplayRates, CarryHostAndDesignRate)
{
    const RateCase& rc = GetParam ();
    ExchangeRig rig (Transport::hostQueue);
    rig.start (rc.rate);
    rig.processBlock (32);
    rig.deliver ();
    ASSERT_EQ (rig.received ().size (), 1u);
    EXPECT_EQ (rig.received ()[0].sampleRate, rc.sampleRate);
    EXPECT_EQ (rig.received ()[0].designRate, rc.designRate);
}

INSTANTIATE_TEST_SUITE_P (Rates, DisplayRates,
                          ::testing::Values (RateCase {44100.0, 44100, 88200.0},
                                             RateCase {96000.0, 96000, 96000.0},
                                             RateCase {44100.7, 44100, 88201.4}));

// A host queue whose blocks are smaller than a display block gets its block back unused.
TEST (DisplayExchangeScripted, TooSmallBlocksAreNotWritten)
{
    ExchangeRig rig (Transport::scripted);
    // The queue offers blocks of 1000 bytes, fewer than a display block needs.
    rig.scripted.sizeOffered = 1000;
    rig.start (48000.0);
    ASSERT_EQ (rig.scripted.queues.size (), 1u);
    // Marker fill that the processor must leave alone.
    std::memset (rig.scripted.queues[0].memory[0], 0x11, 1000);
    rig.processBlock (64);
    rig.deliver ();
    EXPECT_TRUE (rig.received ().empty ());
    // The processor handed the block back without sending it.
    EXPECT_EQ (rig.scripted.discards, 1);
    const auto* bytes = static_cast<const unsigned char*> (rig.scripted.queues[0].memory[0]);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (bytes[i], 0x11);
}

// The queue is opened with the configuration the processor asks for.
TEST (DisplayExchangeScripted, QueueConfiguration)
{
    ExchangeRig rig (Transport::scripted);
    rig.start (48000.0);
    ASSERT_EQ (rig.scripted.queues.size (), 1u);
    EXPECT_EQ (rig.scripted.queues[0].blockSize, 16656u);
    // One block, aligned to 32 bytes.
    EXPECT_EQ (rig.scripted.queues[0].numBlocks, 1u);
    EXPECT_EQ (rig.scripted.queues[0].alignment, 32u);
}

} // namespace
} // namespace tolvane::test

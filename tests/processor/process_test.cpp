// The process call: parameter intake, blocks without buses, silence flags, and blocks that do
// not fit what the host announced.

#include "tests/processor/literalpath.h"
#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class Intake : public ::testing::Test
{
protected:
    ProcessorRef p;
    void SetUp () override { prepare (*p, 48000.0, 2, 64, kSample32); }

    void processWith (ParamChanges& changes)
    {
        AudioBlock<float> block (2, 16);
        block.data.inputParameterChanges = &changes;
        ASSERT_EQ (p->process (block.data), kResultOk);
    }
};

TEST_F (Intake, OnlyTheLastPointCounts)
{
    ParamChanges changes;
    ParamQueue q;
    q.id = tolvane::Level;
    q.points = {{0, 0.2}, {100, 0.8}};
    changes.queues.push_back (q);
    processWith (changes);
    EXPECT_EQ (p->getLevel (), 0.8);
}

TEST_F (Intake, EveryIdentifierReachesItsSlot)
{
    ParamChanges changes;
    for (uint32 id = 0; id < kNumParameters; ++id)
        changes.set (id, 0.01 * (id + 1));
    processWith (changes);
    EXPECT_TRUE (p->getBypass () == false); // 0.01 is not above 0.5
    EXPECT_EQ (p->getZoom (), 0.02);
    EXPECT_EQ (p->getLevel (), 0.03);
    EXPECT_EQ (p->getOutput (), 0.04);
    for (int b = 0; b < kNumBands; ++b)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            EXPECT_EQ (p->getBandParams (b)[k], 0.01 * (bandParamId (b, k) + 1)) << b << "," << k;
}

TEST_F (Intake, BypassThreshold)
{
    struct Case { double value; bool on; };
    for (const Case& c : {Case {0.5, false}, Case {0.25, false}, Case {0.5000001, true}, Case {1.0, true},
                          Case {0.0, false}})
    {
        ParamChanges changes;
        changes.set (tolvane::Bypass, c.value);
        processWith (changes);
        EXPECT_EQ (p->getBypass (), c.on) << c.value;
    }
}

TEST_F (Intake, BadQueuesAndUnknownIdsAreSkipped)
{
    ParamChanges changes;
    changes.includeMissingQueue = true;    // one index answers no queue
    ParamQueue empty;
    empty.id = tolvane::Level;             // no points
    changes.queues.push_back (empty);
    ParamQueue unreadable;
    unreadable.id = tolvane::Zoom;
    unreadable.points = {{0, 0.9}};
    unreadable.failLastRead = true;
    changes.queues.push_back (unreadable);
    changes.set (34, 0.9).set (1000, 0.9).set (0xFFFFFFFF, 0.9);
    processWith (changes);
    EXPECT_EQ (p->getLevel (), 0.5);
    EXPECT_EQ (p->getZoom (), 1.0 / 3.0);
    for (int b = 0; b < kNumBands; ++b)
        EXPECT_EQ (p->getBandParams (b).in, 1.0);
}

// Hosts send normalized values; a value outside 0..1 would reach a gain or an index unchecked,
// and NaN would poison the band states for good.
TEST_F (Intake, ValuesOutsideTheRangeAreClampedAndNaNIgnored)
{
    ParamChanges changes;
    changes.set (tolvane::Level, 5.0).set (tolvane::Band1_dB, -3.0).set (tolvane::Band2_Q, std::nan (""));
    processWith (changes);
    EXPECT_EQ (p->getLevel (), 1.0);
    EXPECT_EQ (p->getBandParams (0).db, 0.0);
    EXPECT_EQ (p->getBandParams (1).q, VMEQ_Processor::constructionBand (1).q);
}

// A parameter flush (no buses) applies the changes and touches no audio.
TEST_F (Intake, FlushBlockAppliesChangesOnly)
{
    ParamChanges changes;
    changes.set (tolvane::Level, 0.7);
    ProcessData data {};
    data.numSamples = 0;
    data.inputParameterChanges = &changes;
    EXPECT_EQ (p->process (data), kResultOk);
    EXPECT_EQ (p->getLevel (), 0.7);
}

// A change lands at the block boundary: the block that carries it uses it from its first
// sample, the block before did not.
TEST (Process, ChangeLandsAtBlockBoundary)
{
    ProcessorRef p;
    prepare (*p, 96000.0, 1, 64, kSample64);
    PathValues v = flatBands (false);
    v.level = 0.5;
    ParamChanges first;
    fillChanges (first, v);
    AudioBlock<double> a (1, 32);
    std::fill (a.in[0].begin (), a.in[0].end (), 1.0);
    a.data.inputParameterChanges = &first;
    p->process (a.data);
    EXPECT_EQ (a.result (0)[31], 1.0);

    ParamChanges second;
    second.set (tolvane::Level, 1.0, 31);
    AudioBlock<double> b (1, 32);
    std::fill (b.in[0].begin (), b.in[0].end (), 1.0);
    b.data.inputParameterChanges = &second;
    p->process (b.data);
    EXPECT_NEAR (b.result (0)[0], 3.9810717055349736, 1e-15);
}

class Silence : public ::testing::Test
{
protected:
    ProcessorRef p;
    void SetUp () override { prepare (*p, 44100.0, 2, 256, kSample32); }
};

// All input channels flagged silent: outputs are zeroed, flags copied, filters stand still.
TEST_F (Silence, AllSilentSkipsTheSignalPath)
{
    ProcessorRef twin;
    prepare (*twin, 44100.0, 2, 256, kSample32);
    const auto x = testSignal (256, 4, 100.0, 44100.0);
    auto run = [&] (VMEQ_Processor& proc, bool withSilentBlock) {
        AudioBlock<float> one (2, 256);
        for (auto& ch : one.in)
            for (size_t s = 0; s < 256; ++s)
                ch[s] = static_cast<float> (x[s]);
        proc.process (one.data);
        if (withSilentBlock)
        {
            AudioBlock<float> quiet (2, 256);
            quiet.inBus.silenceFlags = 3;
            proc.process (quiet.data);
            EXPECT_EQ (quiet.outBus.silenceFlags, 3u);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 256; ++s)
                    EXPECT_EQ (quiet.result (c)[s], 0.0f);
        }
        AudioBlock<float> two (2, 256);
        for (auto& ch : two.in)
            for (size_t s = 0; s < 256; ++s)
                ch[s] = static_cast<float> (x[255 - s]);
        proc.process (two.data);
        return std::vector<float> (two.result (0), two.result (0) + 256);
    };
    const auto a = run (*p, true);
    const auto b = run (*twin, false);
    EXPECT_EQ (firstBitMismatch (a.data (), b.data (), 256), -1);
}

TEST_F (Silence, InPlaceSilentBuffersAreLeftAlone)
{
    AudioBlock<float> block (2, 64, true);
    for (auto& ch : block.in)
        std::fill (ch.begin (), ch.end (), 0.25f);
    block.inBus.silenceFlags = 3;
    p->process (block.data);
    EXPECT_EQ (block.result (0)[10], 0.25f);
}

TEST_F (Silence, OneSilentChannelIsProcessedNormally)
{
    AudioBlock<float> block (2, 64);
    std::fill (block.in[0].begin (), block.in[0].end (), 0.5f);
    block.inBus.silenceFlags = 2;
    p->process (block.data);
    EXPECT_EQ (block.outBus.silenceFlags, 2u);
    EXPECT_NE (block.result (0)[40], AudioBlock<float>::kUntouched);
    EXPECT_NE (block.result (0)[40], 0.0f);
    EXPECT_EQ (block.result (1)[40], 0.0f);
}

// The zero fill follows the block's sample size: a 32-bit block after a 64-bit set-up must not
// write 8 bytes per sample into 4-byte buffers.
TEST (Process, SilentFillUsesTheBlocksSampleSize)
{
    ProcessorRef p;
    prepare (*p, 48000.0, 2, 64, kSample64);
    std::vector<float> guard0 (128, 7.0f), guard1 (128, 7.0f);
    AudioBlock<float> block (2, 64);
    float* outs[2] = {guard0.data (), guard1.data ()};
    block.outBus.channelBuffers32 = outs;
    block.inBus.silenceFlags = 3;
    p->process (block.data);
    EXPECT_EQ (guard0[63], 0.0f);
    EXPECT_EQ (guard0[64], 7.0f);
    EXPECT_EQ (guard1[64], 7.0f);
}

// A block longer than the announced maximum is processed whole, in pieces, with the result
// of a set-up that announced it.
TEST (Process, BlockLongerThanAnnouncedIsProcessedWhole)
{
    const auto x = testSignal (5000, 8, 3000.0, 48000.0);
    PathValues v = mixedBandsA ();
    auto run = [&] (int32 announced) {
        ProcessorRef p;
        prepare (*p, 48000.0, 1, announced, kSample64);
        ParamChanges changes;
        fillChanges (changes, v);
        AudioBlock<double> block (1, 5000);
        block.setInput (0, x);
        block.data.inputParameterChanges = &changes;
        p->process (block.data);
        return std::make_pair (std::vector<double> (block.result (0), block.result (0) + 5000),
                               std::vector<float> (p->getMagnitudes (), p->getMagnitudes () + kNumSpectrumBins));
    };
    const auto small = run (16);
    const auto large = run (5000);
    const auto none = run (0);
    EXPECT_EQ (firstBitMismatch (small.first.data (), large.first.data (), 5000), -1);
    EXPECT_EQ (firstBitMismatch (none.first.data (), large.first.data (), 5000), -1);
    EXPECT_EQ (firstBitMismatch (small.second.data (), large.second.data (), kNumSpectrumBins), -1);
}

// Channels beyond the second have no state: they are passed as silence, the first two are
// processed as a stereo pair.
TEST (Process, MoreThanTwoChannelsDoNotOverflow)
{
    ProcessorRef p, stereo;
    prepare (*p, 48000.0, 2, 64, kSample32);
    prepare (*stereo, 48000.0, 2, 64, kSample32);
    AudioBlock<float> six (6, 64), two (2, 64);
    for (int c = 0; c < 6; ++c)
        for (size_t s = 0; s < 64; ++s)
            six.in[static_cast<size_t> (c)][s] = 0.1f * static_cast<float> (c + 1) * std::sin (0.1f * s);
    for (int c = 0; c < 2; ++c)
        two.setInput (c, six.in[static_cast<size_t> (c)]);
    EXPECT_EQ (p->process (six.data), kResultOk);
    stereo->process (two.data);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (firstBitMismatch (six.result (c), two.result (c), 64), -1);
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ (six.result (c)[20], 0.0f);
}

// Fewer output channels than input channels: only the channels both buses have are written.
TEST (Process, FewerOutputChannelsThanInputs)
{
    ProcessorRef p;
    prepare (*p, 48000.0, 2, 64, kSample32);
    AudioBlock<float> block (2, 64);
    block.outBus.numChannels = 1;
    std::fill (block.in[1].begin (), block.in[1].end (), 0.5f);
    EXPECT_EQ (p->process (block.data), kResultOk);
    EXPECT_EQ (block.out[1][5], AudioBlock<float>::kUntouched);
}

TEST (Process, MissingChannelBuffersProcessNothing)
{
    ProcessorRef p;
    prepare (*p, 48000.0, 2, 64, kSample32);
    AudioBlock<float> block (2, 64);
    block.inBus.channelBuffers32 = nullptr;
    EXPECT_EQ (p->process (block.data), kResultOk);
    block.data.numInputs = 1;
    block.data.inputs = nullptr;
    EXPECT_EQ (p->process (block.data), kResultOk);
}

// Zero samples: the bands are redesigned and the dry line resized, nothing else.
TEST (Process, ZeroSamples)
{
    ProcessorRef p;
    prepare (*p, 48000.0, 2, 64, kSample64);
    AudioBlock<double> block (2, 0);
    EXPECT_EQ (p->process (block.data), kResultOk);
    block.data.numSamples = -5;
    EXPECT_EQ (p->process (block.data), kResultOk);
}

} // namespace
} // namespace tolvane::test

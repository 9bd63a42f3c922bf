// Construction, initialize/terminate, bus arrangements, sample sizes, latency, set-up, and a
// host calling things out of order.

#include "tests/processor/signalfixture.h"

#include "common/uids.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string busName (VMEQ_Processor& p, BusDirection dir)
{
    BusInfo info {};
    if (p.getBusInfo (kAudio, dir, 0, info) != kResultOk)
        return "<none>";
    char ascii[128] = {};
    UString (info.name, 128).toAscii (ascii, 128);
    return ascii;
}

// The result code is ignored, so a failed query shows as arrangement 0.
SpeakerArrangement arrangement (VMEQ_Processor& p, BusDirection dir)
{
    SpeakerArrangement arr = 0;
    p.getBusArrangement (dir, 0, arr);
    return arr;
}

// The values before initialize: latency 17 and oversampling on with no set-up yet, internal rate
// 0, work vectors of one entry, and no buses.
TEST (Lifecycle, ConstructionValues)
{
    ProcessorRef p;
    EXPECT_EQ (p->getLatencySamples (), 17u);
    EXPECT_TRUE (p->isOversampling ());
    EXPECT_EQ (p->getInternalRate (), 0.0);
    EXPECT_FALSE (p->getBypass ());
    EXPECT_EQ (p->getLevel (), 0.5);
    EXPECT_EQ (p->getOutput (), 0.0);
    EXPECT_EQ (p->getZoom (), 1.0 / 3.0);
    EXPECT_EQ (p->getMixBufferSize (), 1u);
    EXPECT_EQ (p->getMagnitudesSize (), 1u);
    const double hz[] = {80.0, 200.0, 2000.0, 6000.0, 16000.0};
    for (int b = 0; b < kNumBands; ++b)
    {
        const BandParams bp = p->getBandParams (b);
        EXPECT_EQ (bp.in, 1.0);
        // Undoes the normalised frequency mapping 20*2050^hz: hz 0 is 20 Hz, hz 1 is 41000 Hz.
        EXPECT_NEAR (20.0 * std::exp (bp.hz * std::log (2050.0)), hz[b], 1e-9);
        // Undoes the normalised Q mapping 0.1*256^q: q 0 is 0.1, q 1 is 25.6, and every band's
        // default maps to 1.
        EXPECT_NEAR (0.1 * std::exp (bp.q * std::log (256.0)), 1.0, 1e-12);
        EXPECT_EQ (bp.db, 0.5);
        EXPECT_EQ (bp.type, 0.0);
        EXPECT_EQ (bp.order, 1.0 / 3.0);
    }
    TUID cid;
    ASSERT_EQ (p->getControllerClassId (cid), kResultOk);
    EXPECT_TRUE (FUID::fromTUID (cid) == ControllerUID);
    EXPECT_EQ (p->getTailSamples (), 0u);
    EXPECT_EQ (p->getProcessContextRequirements (), 0u);
    EXPECT_EQ (p->getBusCount (kAudio, kInput), 0);
}

TEST (Lifecycle, InitializeAddsStereoBusesAndDesignsKernels)
{
    HostApplication host; // not reference counted
    ProcessorRef p;
    ASSERT_EQ (p->initialize (&host), kResultOk);
    EXPECT_EQ (p->getBusCount (kAudio, kInput), 1);
    EXPECT_EQ (p->getBusCount (kAudio, kOutput), 1);
    EXPECT_EQ (busName (*p, kInput), "Stereo In");
    EXPECT_EQ (busName (*p, kOutput), "Stereo Out");
    EXPECT_EQ (arrangement (*p, kInput), SpeakerArr::kStereo);
    BusInfo info {};
    p->getBusInfo (kAudio, kInput, 0, info);
    EXPECT_EQ (info.busType, kMain);
    EXPECT_EQ (info.flags, static_cast<uint32> (BusInfo::kDefaultActive));

    // Both channels get the same kernel of 69 taps in a buffer of kFirCapacity entries.
    for (int c = 0; c < 2; ++c)
    {
        const double* k = p->getFirKernel (c);
        EXPECT_DOUBLE_EQ (k[34], 1.0);                       // the design's 0.5, doubled
        EXPECT_DOUBLE_EQ (k[33], 2.0 * 0.3168465736900161);
        double sum = 0.0;
        for (int i = 0; i < 69; ++i)
        {
            // The kernel has to be exactly symmetric, since the decimator adds mirrored history
            // samples before multiplying by one shared tap.
            EXPECT_EQ (k[i], k[68 - i]);
            sum += k[i];
        }
        // The doubled taps add up to about 2 rather than 1.
        EXPECT_NEAR (sum, 2.0000004, 1e-6);
        // Every entry after the 69 taps has to be zero.
        for (int i = 69; i < VMEQ_Processor::kFirCapacity; ++i)
            ASSERT_EQ (k[i], 0.0);
    }

    // A second initialize is refused by the base and adds nothing.
    EXPECT_EQ (p->initialize (&host), kResultFalse);
    EXPECT_EQ (p->getBusCount (kAudio, kInput), 1);
    EXPECT_EQ (p->getBusCount (kAudio, kOutput), 1);
}

TEST (Lifecycle, TerminateAndInitializeAgain)
{
    ProcessorRef p;
    p->initialize (nullptr);
    // The first 69 taps are saved so the kernels designed again after terminate can be compared
    // bit for bit.
    double first[69];
    std::memcpy (first, p->getFirKernel (0), sizeof first);
    SpeakerArrangement mono = SpeakerArr::kMono;
    p->setBusArrangements (&mono, 1, &mono, 1);
    auto setup = makeSetup (48000.0, 256, kSample32);
    p->setupProcessing (setup);

    EXPECT_EQ (p->terminate (), kResultOk);
    EXPECT_EQ (p->getBusCount (kAudio, kInput), 0);
    // terminate empties the work vectors to size 0, where a new processor has size 1.
    EXPECT_EQ (p->getMixBufferSize (), 0u);
    EXPECT_EQ (p->getMagnitudesSize (), 0u);

    ASSERT_EQ (p->initialize (nullptr), kResultOk);
    // A new initialize brings back stereo buses, not the mono set before terminate.
    EXPECT_EQ (arrangement (*p, kInput), SpeakerArr::kStereo);
    EXPECT_EQ (arrangement (*p, kOutput), SpeakerArr::kStereo);
    EXPECT_EQ (std::memcmp (first, p->getFirKernel (0), sizeof first), 0);
    EXPECT_EQ (std::memcmp (first, p->getFirKernel (1), sizeof first), 0);
}

TEST (Lifecycle, SampleSizes)
{
    ProcessorRef p;
    struct Case { int32 size; tresult expected; };
    // Only kSample32 and kSample64 are accepted; any other code, also 2 and -1, is refused.
    for (const Case& c : {Case {kSample32, kResultOk}, Case {kSample64, kResultOk}, Case {2, kResultFalse},
                          Case {-1, kResultFalse}})
        EXPECT_EQ (p->canProcessSampleSize (c.size), c.expected) << "size " << c.size;
}

struct SetupCase
{
    double rate;
    bool oversampling;
    double internalRate;
    uint32 latency;
};

class SetupRates : public ::testing::TestWithParam<SetupCase> {};

TEST_P (SetupRates, ChoosesOversampling)
{
    const SetupCase& sc = GetParam ();
    ProcessorRef p;
    p->initialize (nullptr);
    auto setup = makeSetup (sc.rate, 512, kSample64);
    EXPECT_EQ (p->setupProcessing (setup), kResultOk);
    EXPECT_EQ (p->isOversampling (), sc.oversampling);
    EXPECT_EQ (p->getInternalRate (), sc.internalRate);
    EXPECT_EQ (p->getLatencySamples (), sc.latency);
    // The mix buffer has one entry more than the block size (512 gives 513), and the spectrum has
    // 2049 bins.
    EXPECT_EQ (p->getMixBufferSize (), 513u);
    EXPECT_EQ (p->getMagnitudesSize (), 2049u);
}

// Oversampling runs only up to 48000 Hz: there the internal rate is doubled and the latency is 17,
// while 48000.5 Hz and higher run at the host rate with latency 0.
INSTANTIATE_TEST_SUITE_P (Rates, SetupRates,
                          ::testing::Values (SetupCase {44100.0, true, 88200.0, 17},
                                             SetupCase {48000.0, true, 96000.0, 17},
                                             SetupCase {48000.5, false, 48000.5, 0},
                                             SetupCase {88200.0, false, 88200.0, 0},
                                             SetupCase {96000.0, false, 96000.0, 0},
                                             SetupCase {192000.0, false, 192000.0, 0}));

/// The processor with its stored set-up in view.
struct SetupInView : VMEQ_Processor
{
    using VMEQ_Processor::processSetup;
};

// A set-up with a sample size that is refused answers kResultFalse and changes nothing: not the
// rate, the oversampling decision, the latency, the work vectors or the stored set-up.
TEST (Lifecycle, ARefusedSampleSizeChangesNothing)
{
    for (bool setUpBefore : {false, true})
    {
        SCOPED_TRACE (setUpBefore ? "after a set-up at 48000 Hz" : "as the first set-up");
        // Made with new and ended with release() at the end of the loop body, since it is not held
        // by a ProcessorRef.
        auto* p = new SetupInView;
        p->initialize (nullptr);
        if (setUpBefore)
        {
            auto good = makeSetup (48000.0, 256, kSample64);
            ASSERT_EQ (p->setupProcessing (good), kResultOk);
        }
        const bool oversampling = p->isOversampling ();
        const uint32 latency = p->getLatencySamples ();
        const double internalRate = p->getInternalRate ();
        const size_t mixSize = p->getMixBufferSize (), magnitudesSize = p->getMagnitudesSize ();
        // A copy of the stored set-up is taken before, to compare field by field with what is
        // stored after each refused call.
        const ProcessSetup stored = p->processSetup;

        for (int32 size : {7, -1, 2})
        {
            // Rate, block size and process mode all differ from the stored set-up, so any of them
            // taken over before the refusal would show.
            auto refused = makeSetup (96000.0, 100, size);
            refused.processMode = kOffline;
            EXPECT_EQ (p->setupProcessing (refused), kResultFalse) << size;
            EXPECT_EQ (p->isOversampling (), oversampling);
            EXPECT_EQ (p->getLatencySamples (), latency);
            EXPECT_EQ (p->getInternalRate (), internalRate);
            EXPECT_EQ (p->getMixBufferSize (), mixSize);
            EXPECT_EQ (p->getMagnitudesSize (), magnitudesSize);
            EXPECT_EQ (p->processSetup.sampleRate, stored.sampleRate);
            EXPECT_EQ (p->processSetup.maxSamplesPerBlock, stored.maxSamplesPerBlock);
            EXPECT_EQ (p->processSetup.processMode, stored.processMode);
            EXPECT_EQ (p->processSetup.symbolicSampleSize, stored.symbolicSampleSize);
        }
        p->release ();
    }
}

// A rate that is not a positive number would design every band with a division by zero; such
// a set-up is refused and changes nothing.
TEST (Lifecycle, SetupRefusesRatesThatAreNotPositive)
{
    // Zero, a negative rate, NaN and infinity are all refused with kInvalidArgument.
    for (double rate : {0.0, -48000.0, std::nan (""), HUGE_VAL})
    {
        ProcessorRef p;
        p->initialize (nullptr);
        auto setup = makeSetup (rate, 256, kSample32);
        EXPECT_EQ (p->setupProcessing (setup), kInvalidArgument) << rate;
        // The state stays as at construction: internal rate 0 and a mix buffer of one entry.
        EXPECT_EQ (p->getInternalRate (), 0.0);
        EXPECT_EQ (p->getMixBufferSize (), 1u);
    }
}

// An absurd block size is not worth gigabytes; longer blocks are processed in pieces anyway.
TEST (Lifecycle, SetupCapsTheMixBufferOfAbsurdBlockSizes)
{
    ProcessorRef p;
    p->initialize (nullptr);
    // The largest int32 block size gives a mix buffer of 2^20 + 1 entries, and a negative block
    // size gives 1, as a block of 0 would.
    auto setup = makeSetup (48000.0, 0x7FFFFFFF, kSample32);
    EXPECT_EQ (p->setupProcessing (setup), kResultOk);
    EXPECT_EQ (p->getMixBufferSize (), (size_t (1) << 20) + 1);
    setup = makeSetup (48000.0, -5, kSample32);
    EXPECT_EQ (p->setupProcessing (setup), kResultOk);
    EXPECT_EQ (p->getMixBufferSize (), 1u);
}

// before is applied to both buses first; numIns and numOuts are the counts handed to
// setBusArrangements, and the after fields and names are what the buses show afterwards.
struct ArrangementCase
{
    const char* name;
    SpeakerArrangement before;  ///< input and output arrangement set first (0: leave stereo)
    int32 numIns, numOuts;
    SpeakerArrangement in, out;
    tresult expected;
    SpeakerArrangement afterIn, afterOut;
    const char* inName;
    const char* outName;
};

class BusArrangements : public ::testing::TestWithParam<ArrangementCase> {};

TEST_P (BusArrangements, FollowTheRules)
{
    const ArrangementCase& ac = GetParam ();
    ProcessorRef p;
    p->initialize (nullptr);
    if (ac.before)
    {
        SpeakerArrangement b = ac.before;
        ASSERT_EQ (p->setBusArrangements (&b, 1, &b, 1), kResultOk);
    }
    // Two entries in each array, so a count of 2 still reads valid arrangements.
    SpeakerArrangement ins[2] = {ac.in, ac.in}, outs[2] = {ac.out, ac.out};
    EXPECT_EQ (p->setBusArrangements (ins, ac.numIns, outs, ac.numOuts), ac.expected);
    EXPECT_EQ (arrangement (*p, kInput), ac.afterIn);
    EXPECT_EQ (arrangement (*p, kOutput), ac.afterOut);
    EXPECT_EQ (busName (*p, kInput), ac.inName);
    EXPECT_EQ (busName (*p, kOutput), ac.outName);
}

constexpr SpeakerArrangement kMono = SpeakerArr::kMono;
constexpr SpeakerArrangement kStereo = SpeakerArr::kStereo;
constexpr SpeakerArrangement kLeft = kSpeakerL;
constexpr SpeakerArrangement kSides = kSpeakerLs | kSpeakerRs;
constexpr SpeakerArrangement k51 = SpeakerArr::k51;

// In these cases a mono or a two-channel input is accepted, and the output then takes the input's
// arrangement; a mismatched or unsupported channel layout is refused and the buses end as stereo,
// while a wrong bus count is refused and leaves them as they were.
INSTANTIATE_TEST_SUITE_P (
    Rules, BusArrangements,
    ::testing::Values (
        ArrangementCase {"mono", 0, 1, 1, kMono, kMono, kResultOk, kMono, kMono, "Mono In", "Mono Out"},
        ArrangementCase {"monoAgain", kMono, 1, 1, kMono, kLeft, kResultOk, kMono, kMono, "Mono In", "Mono Out"},
        ArrangementCase {"leftOnly", 0, 1, 1, kLeft, kLeft, kResultOk, kLeft, kLeft, "Mono In", "Mono Out"},
        ArrangementCase {"stereo", kMono, 1, 1, kStereo, kStereo, kResultOk, kStereo, kStereo, "Stereo In", "Stereo Out"},
        ArrangementCase {"otherPair", 0, 1, 1, kSides, kSides, kResultOk, kSides, kSides, "Stereo In", "Stereo Out"},
        ArrangementCase {"monoToStereoFromMono", kMono, 1, 1, kMono, kStereo, kResultFalse, kStereo, kStereo, "Stereo In", "Stereo Out"},
        ArrangementCase {"monoToStereoFromStereo", 0, 1, 1, kMono, kStereo, kResultFalse, kStereo, kStereo, "Stereo In", "Stereo Out"},
        ArrangementCase {"sixChannelsFromMono", kMono, 1, 1, k51, k51, kResultFalse, kStereo, kStereo, "Stereo In", "Stereo Out"},
        ArrangementCase {"noChannelsFromPair", kSides, 1, 1, 0, 0, kResultFalse, kStereo, kStereo, "Stereo In", "Stereo Out"},
        ArrangementCase {"twoInputBuses", kMono, 2, 1, kStereo, kStereo, kResultFalse, kMono, kMono, "Mono In", "Mono Out"},
        ArrangementCase {"noOutputBus", kMono, 1, 0, kStereo, kStereo, kResultFalse, kMono, kMono, "Mono In", "Mono Out"}),
    [] (const ::testing::TestParamInfo<ArrangementCase>& info) { return std::string (info.param.name); });

// Before initialize there are no buses, so every arrangement is refused, also one given as null
// pointers.
TEST (Lifecycle, BusArrangementsBeforeInitializeAreRefused)
{
    ProcessorRef p;
    SpeakerArrangement s = kStereo;
    EXPECT_EQ (p->setBusArrangements (&s, 1, &s, 1), kResultFalse);
    EXPECT_EQ (p->setBusArrangements (nullptr, 1, nullptr, 1), kResultFalse);
}

// Hosts that break the call order get result codes and no crash; the sanitizer build runs these.
TEST (Lifecycle, OutOfOrderCalls)
{
    {
        ProcessorRef p; // process before initialize and before setupProcessing
        AudioBlock<float> block (2, 64);
        for (auto& ch : block.in)
            std::fill (ch.begin (), ch.end (), 0.5f);
        EXPECT_EQ (p->process (block.data), kResultOk);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 64; ++s)
                ASSERT_EQ (block.result (c)[s], 0.0f);
        EXPECT_EQ (p->getMagnitudesSize (), 1u);
    }
    {
        ProcessorRef p; // setActive(false) twice, disconnect without connect
        p->initialize (nullptr);
        EXPECT_EQ (p->setActive (false), kResultOk);
        EXPECT_EQ (p->setActive (false), kResultOk);
        // Disconnecting with no connection made answers kResultFalse; connecting to null answers
        // kInvalidArgument.
        EXPECT_EQ (p->disconnect (nullptr), kResultFalse);
        EXPECT_EQ (p->connect (nullptr), kInvalidArgument);
        EXPECT_EQ (p->terminate (), kResultOk);
    }
    {
        ProcessorRef p; // terminate while active, then process
        prepare (*p, 48000.0, 2, 128, kSample32);
        EXPECT_EQ (p->terminate (), kResultOk);
        AudioBlock<float> block (2, 128);
        // process after terminate still answers kResultOk, and a second terminate does too.
        EXPECT_EQ (p->process (block.data), kResultOk);
        EXPECT_EQ (p->terminate (), kResultOk);
    }
}

} // namespace
} // namespace tolvane::test

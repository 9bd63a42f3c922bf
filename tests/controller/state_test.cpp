// The controller's side of both state streams: the processor's 268 bytes, its own 264 bytes,
// damaged and odd streams.

#include "controllerfixture.h"

#include "common/paramids.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInf = std::numeric_limits<double>::infinity ();

/// A processor state in which every field differs from the controller's values after initialize.
ProcessorState distinctProcessorState ()
{
    ProcessorState s;
    s.bypass = 1;
    s.zoom = 4.0 / 6.0;
    s.level = 0.25;
    s.output = 0.875;
    // Field 0 of a band is In, as AdoptsTheProcessorsState reads it. It alternates 0.3 and 1.0 so
    // both kinds are seen, and every other field varies with b so no two bands match.
    for (int b = 0; b < kNumBands; ++b)
        s.bands[b] = {b % 2 ? 1.0 : 0.3, 0.1 + 0.1 * b, 0.2 + 0.05 * b, 0.6 + 0.01 * b, b / 7.0 + 0.01, 0.9};
    return s;
}

ControllerState controllerStateFrom (const ProcessorState& p)
{
    // The controller's own state has no bypass; every other field is copied as is.
    ControllerState c;
    c.zoom = p.zoom;
    c.level = p.level;
    c.output = p.output;
    std::copy (std::begin (p.bands), std::end (p.bands), std::begin (c.bands));
    return c;
}

// Reads the double stored at a byte offset of a saved stream.
double readDoubleAt (const std::vector<char>& bytes, size_t offset)
{
    // The streams are little-endian and so is every machine we build for.
    double v;
    std::memcpy (&v, bytes.data () + offset, sizeof (v));
    return v;
}

using StateSync = ControllerFixture;

TEST_F (StateSync, AdoptsTheProcessorsState)
{
    const ProcessorState s = distinctProcessorState ();
    auto stream = streamOf (processorStateBytes (s));
    ASSERT_EQ (controller->setComponentState (stream), kResultOk);
    const auto v = values ();
    EXPECT_EQ (v[Bypass], 1.0);
    EXPECT_EQ (v[Zoom], s.zoom);
    EXPECT_EQ (v[Level], s.level);
    EXPECT_EQ (v[Output], s.output);
    for (int b = 0; b < kNumBands; ++b)
    {
        // The In value 0.3 of the even bands and 1.0 of the odd ones both arrive as exactly 1.0,
        // while every other band field arrives unchanged.
        EXPECT_EQ (v[bandParamId (b, 0)], 1.0) << "In of band " << b + 1 << " reduced to on";
        for (int field = 1; field < BandParams::kNumValues; ++field)
            EXPECT_EQ (v[bandParamId (b, field)], s.bands[b][field]) << b << "/" << field;
    }
    // A stored zoom of 4/6 is shown as 150%.
    EXPECT_EQ (valueText (Zoom, v[Zoom]), u"150%");
}

struct BypassCase
{
    int32_t stored;
    double bypass;
};

class StoredBypass : public ControllerFixture, public ::testing::WithParamInterface<BypassCase> {};

// The processor reads the field as on only when it is greater than 0; the editor must agree.
TEST_P (StoredBypass, ReadsAsTheProcessorReadsIt)
{
    // The parameter is first set to the opposite of the expected value, so a state that left
    // Bypass untouched would fail.
    controller->setParamNormalized (Bypass, 1.0 - GetParam ().bypass);
    ProcessorState s;
    s.bypass = GetParam ().stored;
    ASSERT_EQ (controller->setComponentState (streamOf (processorStateBytes (s))), kResultOk);
    EXPECT_EQ (controller->getParamNormalized (Bypass), GetParam ().bypass);
    // bypassFromState must give the same answer for each stored value, from INT_MIN through
    // INT_MAX.
    EXPECT_EQ (bypassFromState (GetParam ().stored), GetParam ().bypass == 1.0);
}

INSTANTIATE_TEST_SUITE_P (Values, StoredBypass,
                          ::testing::Values (BypassCase {0, 0.0}, BypassCase {1, 1.0}, BypassCase {2, 1.0},
                                             BypassCase {-1, 0.0}, BypassCase {INT_MIN, 0.0},
                                             BypassCase {INT_MAX, 1.0}));

struct StoredValueCase
{
    const char* what;
    uint32 id;
    double stored;
    double parameter;
};

class StoredValues : public ControllerFixture, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P (StoredValues, AreTakenAsAParameterCanHoldThem)
{
    const auto& c = GetParam ();
    // Each stored value goes through both streams: the processor's, and the controller's own built
    // from the same fields.
    for (bool ownState : {false, true})
    {
        SCOPED_TRACE (ownState ? "setState" : "setComponentState");
        // 0.625 differs from every expected result, so a field that is skipped is caught.
        controller->setParamNormalized (c.id, 0.625);
        ProcessorState s = distinctProcessorState ();
        setStoredField (s, c.id, c.stored);
        auto stream = streamOf (ownState ? controllerStateBytes (controllerStateFrom (s)) : processorStateBytes (s));
        ASSERT_EQ (ownState ? controller->setState (stream) : controller->setComponentState (stream), kResultOk);
        EXPECT_NEAR (controller->getParamNormalized (c.id), c.parameter, 1e-6) << c.what;
    }
}

// On the logarithmic ranges, 200 Hz on 20..41000 is ln 10 / ln 2050 = 0.301955, and Q 1.0 on
// 0.1..25.6 is ln 10 / ln 256 = 0.415241. Values outside 0..1, infinities included, are held to
// the nearer end, and an Order of 7 is held to 1.
INSTANTIATE_TEST_SUITE_P (
    Fields, StoredValues,
    ::testing::Values (StoredValueCase {"In 0.3 is on", Band1_In, 0.3, 1.0},
                       StoredValueCase {"In 0.5 is on", Band2_In, 0.5, 1.0},
                       StoredValueCase {"In 0 is off", Band3_In, 0.0, 0.0},
                       StoredValueCase {"In -0 is off", Band3_In, -0.0, 0.0},
                       StoredValueCase {"In NaN is on, as in the processor", Band4_In, kNaN, 1.0},
                       StoredValueCase {"Zoom 1.5 limited", Zoom, 1.5, 1.0},
                       StoredValueCase {"Zoom -1 limited", Zoom, -1.0, 0.0},
                       StoredValueCase {"Output +inf", Output, kInf, 1.0},
                       StoredValueCase {"dB -inf", Band5_dB, -kInf, 0.0},
                       // NaN takes the value the processor starts with, as the processor does.
                       StoredValueCase {"Zoom NaN is 100%", Zoom, kNaN, 1.0 / 3.0},
                       StoredValueCase {"Level NaN is 0 dB", Level, kNaN, 0.5},
                       StoredValueCase {"Output NaN is -12 dB", Output, kNaN, 0.0},
                       StoredValueCase {"Hz NaN is 200 Hz", Band2_Hz, kNaN, 0.301955},
                       StoredValueCase {"Q -NaN is 1.0", Band3_Q, -kNaN, 0.415241},
                       StoredValueCase {"dB NaN is 0 dB", Band4_dB, kNaN, 0.5},
                       StoredValueCase {"Type NaN is Bell", Band1_Type, kNaN, 0.0},
                       StoredValueCase {"Order NaN is 12 dB/oct", Band5_Order, kNaN, 1.0 / 3.0},
                       StoredValueCase {"Order 7", Band4_Order, 7.0, 1.0}));

TEST_F (StateSync, NoStoredValueLeavesANaNBehind)
{
    // The fixed seed 7 makes every run feed the same 50 streams.
    std::mt19937 random (7);
    std::uniform_int_distribution<int> byte (0, 255);
    for (int round = 0; round < 50; ++round)
    {
        // 268 random bytes, the full processor length, so the stream is accepted and every field
        // is read from noise.
        std::vector<char> garbage (268);
        for (auto& b : garbage)
            b = char (byte (random));
        // Make some fields NaN patterns (all exponent bits set).
        garbage[11] = char (0x7F);
        garbage[10] = char (0xF8);
        ASSERT_EQ (controller->setComponentState (streamOf (garbage)), kResultOk);
        // The same bytes, cut by 4 to the controller's own length of 264, go through setState too.
        // Afterwards every value must be a number within 0..1.
        ASSERT_EQ (controller->setState (streamOf (std::vector<char> (garbage.begin (), garbage.end () - 4))), kResultOk);
        for (double v : values ())
        {
            ASSERT_FALSE (std::isnan (v));
            ASSERT_GE (v, 0.0);
            ASSERT_LE (v, 1.0);
        }
    }
}

struct StreamLength
{
    bool ownState;
    size_t bytes;
    bool accepted;
};

class StreamLengths : public ControllerFixture, public ::testing::WithParamInterface<StreamLength> {};

TEST_P (StreamLengths, AShortStreamChangesNothing)
{
    const auto& c = GetParam ();
    const ProcessorState s = distinctProcessorState ();
    std::vector<char> bytes = c.ownState ? controllerStateBytes (controllerStateFrom (s)) : processorStateBytes (s);
    // Cuts the stream short, or pads it with 0x11 bytes; padding past the full length must be
    // ignored.
    bytes.resize (c.bytes, char (0x11));
    const auto before = values ();
    const tresult result = c.ownState ? controller->setState (streamOf (bytes)) : controller->setComponentState (streamOf (bytes));
    if (!c.accepted)
    {
        EXPECT_EQ (result, kResultFalse);
        // A refused stream leaves every value as it was, so a short stream must not apply even the
        // fields it does contain.
        EXPECT_EQ (values (), before);
        return;
    }
    EXPECT_EQ (result, kResultOk);
    EXPECT_EQ (controller->getParamNormalized (Level), s.level);
    EXPECT_EQ (controller->getParamNormalized (Band5_Order), s.bands[4].order);
}

// The processor stream needs all 268 bytes and the controller's own all 264. One byte less is
// refused, and longer streams are taken.
INSTANTIATE_TEST_SUITE_P (
    Streams, StreamLengths,
    ::testing::Values (StreamLength {false, 0, false}, StreamLength {false, 3, false},
                       StreamLength {false, 4, false}, StreamLength {false, 267, false},
                       StreamLength {false, 268, true}, StreamLength {false, 300, true},
                       StreamLength {true, 0, false}, StreamLength {true, 8, false},
                       StreamLength {true, 263, false}, StreamLength {true, 264, true},
                       StreamLength {true, 300, true}));

/// A component handler that records each restartComponent with the controller's values at that
/// moment, as a host re-reads them then.
struct RestartRecorder : IComponentHandler
{
    // The fixture sets this before installing the handler, since restartComponent reads values
    // through it.
    VMEQ_Controller* controller = nullptr;
    std::vector<int32> flags;
    std::vector<ParameterValues> valuesSeen;

    tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return kResultOk; }
    // Records the flags and a snapshot of every parameter at the moment of the call, so a test can
    // check that the new values were already in place.
    tresult PLUGIN_API restartComponent (int32 restartFlags) override
    {
        flags.push_back (restartFlags);
        ParameterValues v {};
        for (uint32 id = 0; id < kNumParameters; ++id)
            v[id] = controller->getParamNormalized (id);
        valuesSeen.push_back (v);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // Answers only for IComponentHandler and FUnknown.
        if (FUnknownPrivate::iidEqual (iid, IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = static_cast<IComponentHandler*> (this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The counts are fixed because the recorder is a fixture member and is never deleted through
    // release.
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }
};

class StateAnnounced : public ControllerFixture
{
public:
    void SetUp () override
    {
        ControllerFixture::SetUp ();
        recorder.controller = controller;
        ASSERT_EQ (controller->setComponentHandler (&recorder), kResultOk);
    }
    RestartRecorder recorder;
};

// A host that keeps its own copy of the values (as Ardour 7 does) learns of every state that
// changed them, once, with the new values already in place; a state that changes nothing, or
// that is refused, is not announced.
TEST_F (StateAnnounced, ChangedValuesAreAnnouncedOnce)
{
    struct Step
    {
        const char* name;
        bool ownState;      ///< setState, else setComponentState
        std::vector<char> bytes;
        bool announced;
    };
    const ProcessorState distinct = distinctProcessorState ();
    ProcessorState onlyLevel = distinct;
    onlyLevel.level = 0.75;
    ControllerState own = controllerStateFrom (distinct);
    own.output = 0.125;
    const auto ownBytes = controllerStateBytes (own);
    // The steps run in order, and each one's expectation depends on the values the step before
    // left behind. For example, "the same state again" is silent only because the previous step
    // already set those values.
    const std::vector<Step> steps = {
        {"the processor's state at insertion", false, processorStateBytes (processorStartState ()), true},
        {"the same state again", false, processorStateBytes (processorStartState ()), false},
        {"a project's state", false, processorStateBytes (distinct), true},
        {"one value changed", false, processorStateBytes (onlyLevel), true},
        {"a short stream", false, std::vector<char> (100, 0), false},
        {"the controller's own state", true, ownBytes, true},
        {"the same own state again", true, ownBytes, false},
        {"a short own stream", true, std::vector<char> (263, 0), false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Cleared for each step, so each step is judged alone.
        recorder.flags.clear ();
        recorder.valuesSeen.clear ();
        const auto stream = streamOf (step.bytes);
        if (step.ownState)
            controller->setState (stream);
        else
            controller->setComponentState (stream);
        if (!step.announced)
        {
            EXPECT_TRUE (recorder.flags.empty ());
            continue;
        }
        ASSERT_EQ (recorder.flags.size (), 1u);
        EXPECT_EQ (recorder.flags[0], kParamValuesChanged);
        // The snapshot taken inside restartComponent equals the values after the call, so the
        // values changed before the host was told.
        EXPECT_EQ (recorder.valuesSeen[0], values ());
    }
}

TEST_F (StateAnnounced, NoHandlerNoAnnouncement)
{
    // Removing the handler succeeds. Afterwards a state that changes values is still applied, with
    // no one to tell.
    ASSERT_EQ (controller->setComponentHandler (nullptr), kResultOk);
    EXPECT_EQ (controller->setComponentState (streamOf (processorStateBytes (distinctProcessorState ()))), kResultOk);
    EXPECT_TRUE (recorder.flags.empty ());
}

TEST_F (StateSync, NoStreamIsRefused)
{
    const auto before = values ();
    EXPECT_EQ (controller->setComponentState (nullptr), kResultFalse);
    EXPECT_EQ (controller->setState (nullptr), kResultFalse);
    // getState with no stream is refused as well.
    EXPECT_EQ (controller->getState (nullptr), kResultFalse);
    EXPECT_EQ (values (), before);
}

TEST_F (StateSync, OwnStateLeavesBypassAlone)
{
    controller->setParamNormalized (Bypass, 1.0);
    // ControllerState {} has no bypass field, so Bypass stays 1 whatever the rest holds.
    ASSERT_EQ (controller->setState (streamOf (controllerStateBytes (ControllerState {}))), kResultOk);
    EXPECT_EQ (controller->getParamNormalized (Bypass), 1.0);
}

TEST_F (StateSync, StateAfterInitialize)
{
    auto stream = Steinberg::owned (new MemoryStream);
    ASSERT_EQ (controller->getState (stream), kResultOk);
    const auto bytes = bytesOf (*stream);
    // 264 bytes in all: three doubles at 0, 8 and 16, with Level at 8, then five bands of six
    // doubles, 48 bytes each from offset 24.
    ASSERT_EQ (bytes.size (), size_t (kControllerStateSize));
    EXPECT_EQ (readDoubleAt (bytes, 0), 0.0);
    EXPECT_EQ (readDoubleAt (bytes, 8), 0.5);
    EXPECT_EQ (readDoubleAt (bytes, 16), 0.5);
    // The normalized start frequency of each band on the 20..41000 logarithmic range: 80, 200,
    // 2000, 6000 and 16000 Hz. For example, 2000 gives ln 100 / ln 2050 = 0.603910.
    const double hz[5] = {0.181795, 0.301955, 0.603910, 0.747979, 0.876602};
    for (int b = 0; b < kNumBands; ++b)
    {
        // Band b starts at 24 + 48 b, so the fifth band starts at 216.
        const size_t band = 24 + 48 * size_t (b);
        EXPECT_EQ (readDoubleAt (bytes, band + 0), 0.0);
        EXPECT_NEAR (readDoubleAt (bytes, band + 8), hz[b], 1e-6);
        EXPECT_NEAR (readDoubleAt (bytes, band + 16), 0.477714, 1e-6);
        EXPECT_EQ (readDoubleAt (bytes, band + 24), 0.5);
        EXPECT_EQ (readDoubleAt (bytes, band + 32), 0.0);
        EXPECT_EQ (readDoubleAt (bytes, band + 40), 1.0 / 3.0);
    }
}

TEST_F (StateSync, FieldsStandAtTheirOffsets)
{
    struct Field { uint32 id; size_t offset; };
    // Each offset is 24 + 48 × band index + 8 × field. For example, Band3_Q lies at 24 + 96 + 16 =
    // 136 and Band5_Order at 24 + 192 + 40 = 256.
    for (const Field& f : {Field {Level, 8}, Field {Band1_Hz, 32}, Field {Band3_Q, 136}, Field {Band4_dB, 192},
                           Field {Band5_Type, 248}, Field {Band5_Order, 256}, Field {Band2_In, 72}})
    {
        controller->setParamNormalized (f.id, 0.8125);
        auto stream = Steinberg::owned (new MemoryStream);
        ASSERT_EQ (controller->getState (stream), kResultOk);
        EXPECT_EQ (readDoubleAt (bytesOf (*stream), f.offset), 0.8125) << f.id;
    }
}

TEST_F (StateSync, OwnStateRoundTripsBitForBit)
{
    const ProcessorState s = distinctProcessorState ();
    ASSERT_EQ (controller->setComponentState (streamOf (processorStateBytes (s))), kResultOk);
    // A band In strictly between 0 and 1 (set by a host) comes back as on.
    controller->setParamNormalized (Band2_In, 0.3);
    auto saved = Steinberg::owned (new MemoryStream);
    ASSERT_EQ (controller->getState (saved), kResultOk);
    // The own state stores In exactly as the parameter holds it, 0.3, at the second band's offset
    // of 72.
    EXPECT_EQ (readDoubleAt (bytesOf (*saved), 72), 0.3);

    auto other = Steinberg::owned (new VMEQ_Controller);
    ASSERT_EQ (other->initialize (host), kResultOk);
    // getState leaves the stream at its end; without the seek, setState would find no bytes and
    // refuse.
    saved->seek (0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ (other->setState (saved), kResultOk);
    // The comparison starts at id 1, and Bypass is checked on its own below. The own state carries
    // no bypass, so the new controller keeps 0.
    for (uint32 id = 1; id < kNumParameters; ++id)
    {
        // The stored 0.3 is read back as on, so only Band2_In differs from the first controller.
        const double expected = id == Band2_In ? 1.0 : controller->getParamNormalized (id);
        EXPECT_EQ (other->getParamNormalized (id), expected) << id;
    }
    EXPECT_EQ (other->getParamNormalized (Bypass), 0.0);
    // Pairs with the initialize call above.
    other->terminate ();
}

} // namespace
} // namespace tolvane::test

// States through the loaded bundle: the controller adopting the processor's state, both states
// carried through memory streams into a second instance, and stored values that the processor
// and the controller must read alike.

#include "bundlehost.h"
#include "statebytes.h"

#include "common/paramids.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Adds no members to BundleTest; the tests below use its insert() to load an instance from the
// bundle and get null when that fails.
class BundleStates : public BundleTest
{
};

/// A processor state in which every value is its own, and inside 0..1.
std::vector<char> distinctState ()
{
    // Bypass is stored as the int32 1, so the first test expects the controller's Bypass at 1.0.
    // Zoom, Level, Output and fields 0..5 of all five bands are then overwritten below.
    std::vector<char> bytes = processorStateBytes (1, 0.0);
    putDouble (bytes, kZoomOffset, 0.5);
    putDouble (bytes, kLevelOffset, 0.625);
    putDouble (bytes, kOutputOffset, 0.375);
    for (int b = 0; b < 5; ++b)
    {
        // Field 0 is a band's In switch, so it only gets 0.0 or 1.0: bands with odd b (b = 1 and
        // 3) are on and the others are off.
        putDouble (bytes, bandFieldOffset (b, 0), b % 2 ? 1.0 : 0.0);
        // Fields 1..5 get 0.05 + 0.03 * (5b + k), where 5b + k runs from 1 to 25. For example, b =
        // 0, k = 1 gives 0.08 and b = 4, k = 5 gives 0.80, so every value stays inside 0..1.
        for (int k = 1; k < 6; ++k)
            putDouble (bytes, bandFieldOffset (b, k), 0.05 + 0.03 * (5 * b + k));
    }
    return bytes;
}

/// The processor-state offset of a parameter's value (Bypass: the int32 at 0).
size_t offsetOf (ParamID id)
{
    // Only the three global doubles and Bypass have fixed offsets; every other id falls through to
    // the band arithmetic.
    switch (id)
    {
        // Bypass is an int32, not a double, so callers that read a double here must skip it, as
        // the tests below do.
        case tolvane::Bypass: return 0;
        case tolvane::Zoom: return kZoomOffset;
        case tolvane::Level: return kLevelOffset;
        case tolvane::Output: return kOutputOffset;
        default: break;
    }
    // Band ids start at 4 and run field by field, five bands each. Band3_Hz (id 11) gives 11 - 4 =
    // 7, so field 1 and band 2; Band1_In (id 4) gives field 0, band 0; Band5_Order (id 33) gives
    // field 5, band 4.
    const int field = int (id - 4) / 5;
    const int band = int (id - 4) % 5;
    return bandFieldOffset (band, field);
}

TEST_F (BundleStates, ControllerAdoptsTheProcessorsStateAtEveryOffset)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    const auto stored = distinctState ();
    ASSERT_EQ (instance->component ()->setState (vmeqhost::streamWith (stored)), kResultOk);
    std::string error;
    // If the sync fails, the message it leaves in error is printed.
    ASSERT_TRUE (instance->syncControllerToProcessor (error)) << error;

    // The processor must write back exactly the bytes it read, so none of the values from
    // distinctState may be altered on the way through.
    EXPECT_EQ (processorState (*instance), stored);
    for (ParamID id : kHostOrder)
    {
        SCOPED_TRACE (id);
        // EXPECT_EQ has no tolerance, so the controller must take every stored double unchanged;
        // only Bypass is converted from its int32.
        const double expected = id == tolvane::Bypass ? 1.0 : getDouble (stored, offsetOf (id));
        EXPECT_EQ (instance->controller ()->getParamNormalized (id), expected);
    }
}

TEST_F (BundleStates, StoredBypassReadsAlikeOnBothSides)
{
    struct Case
    {
        int32_t stored;
        bool on;
    };
    // Only positive numbers count as on: -1, 0 and INT_MIN are off, while 1, 2 and INT_MAX are on.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {INT_MIN, false}, {INT_MAX, true}};
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        const auto stored = processorStateBytes (c.stored, 0.5);
        // Both sides read their own stream of the same bytes, the processor through setState and
        // the controller through setComponentState.
        ASSERT_EQ (instance->component ()->setState (vmeqhost::streamWith (stored)), kResultOk);
        ASSERT_EQ (instance->controller ()->setComponentState (vmeqhost::streamWith (stored)), kResultOk);
        // The processor writes Bypass back as exactly 0 or 1 whatever was stored; a stored 2, for
        // example, comes back as 1.
        EXPECT_EQ (getInt32 (processorState (*instance), 0), c.on ? 1 : 0);
        EXPECT_EQ (instance->controller ()->getParamNormalized (tolvane::Bypass), c.on ? 1.0 : 0.0);
        // The controller's text must agree with its normalized value: "On" exactly when it holds
        // 1.0.
        EXPECT_EQ (instance->parameterText (tolvane::Bypass, instance->controller ()->getParamNormalized (tolvane::Bypass)),
                   c.on ? "On" : "Off");
    }
}

// Stored values outside 0..1, or not numbers: what the processor plays (its state as it writes
// it back, limited to 0..1 where its mapping limits it) and what the controller shows must agree.
struct OddValue
{
    const char* what;
    ParamID id;
    double stored;
};

// Each entry changes one stored value, either beyond 0..1 or NaN; the In cases also try 0.3 and
// -0.25, which are neither 0 nor 1.
const OddValue kOddValues[] = {
    {"Level above range", tolvane::Level, 5.0},     {"Level below range", tolvane::Level, -3.0},
    {"Level not a number", tolvane::Level, NAN},    {"gain above range", tolvane::Band2_dB, 1.5},
    {"gain not a number", tolvane::Band2_dB, NAN},  {"type above range", tolvane::Band3_Type, 9.0},
    {"type not a number", tolvane::Band3_Type, NAN}, {"slope below range", tolvane::Band4_Order, -0.5},
    {"slope not a number", tolvane::Band4_Order, NAN}, {"frequency above range", tolvane::Band1_Hz, 2.0},
    {"frequency not a number", tolvane::Band1_Hz, NAN}, {"Q below range", tolvane::Band5_Q, -1.0},
    {"Q not a number", tolvane::Band5_Q, NAN},      {"Zoom above range", tolvane::Zoom, 1.5},
    {"Output not a number", tolvane::Output, NAN},  {"In between", tolvane::Band1_In, 0.3},
    {"In negative", tolvane::Band2_In, -0.25},      {"In not a number", tolvane::Band3_In, NAN},
};

TEST_F (BundleStates, OddStoredValuesReadAlikeOnBothSides)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    // Each case starts from a fresh copy of this baseline, so only one value is odd at a time. The
    // instance is reused, so each setState must replace everything that the previous case left
    // behind.
    const auto plain = distinctState ();
    for (const auto& odd : kOddValues)
    {
        SCOPED_TRACE (odd.what);
        auto stored = plain;
        putDouble (stored, offsetOf (odd.id), odd.stored);
        ASSERT_EQ (instance->component ()->setState (vmeqhost::streamWith (stored)), kResultOk);
        ASSERT_EQ (instance->controller ()->setComponentState (vmeqhost::streamWith (stored)), kResultOk);

        // played is what the processor writes back after reading the odd value; shown is what the
        // controller holds for the same id.
        const double played = getDouble (processorState (*instance), offsetOf (odd.id));
        const double shown = instance->controller ()->getParamNormalized (odd.id);
        // Whatever was stored, the controller must end with a finite value inside 0..1.
        ASSERT_FALSE (std::isnan (shown));
        ASSERT_GE (shown, 0.0);
        ASSERT_LE (shown, 1.0);
        // For a switch, a nonzero value held by the processor must match the controller showing
        // exactly 1.0. A stored 0.3, for example, must be either on on both sides or off on both
        // sides.
        if (odd.id >= tolvane::Band1_In && odd.id <= tolvane::Band5_In)
            EXPECT_EQ (played != 0.0, shown == 1.0) << "processor holds " << played;
        else if (std::isnan (played))
            // Zoom and Output act on no audio: the processor keeps them as read.
            EXPECT_TRUE (odd.id == tolvane::Zoom || odd.id == tolvane::Output) << "a NaN reached the audio";
        else
            EXPECT_EQ (std::clamp (played, 0.0, 1.0), shown) << "processor holds " << played;
        // Every other value is as stored.
        for (ParamID other : kHostOrder)
        {
            // Bypass is skipped because its stored form is an int32, which getDouble at its offset
            // cannot compare.
            if (other != odd.id && other != tolvane::Bypass)
            {
                EXPECT_EQ (instance->controller ()->getParamNormalized (other), getDouble (plain, offsetOf (other)))
                    << "id " << other;
            }
        }
    }
}

TEST_F (BundleStates, BothStatesCarryIntoASecondInstance)
{
    auto first = insert ();
    ASSERT_NE (first, nullptr);
    std::string error;
    // The first instance is started so that the process call below can run.
    ASSERT_TRUE (first->start ({}, error)) << error;
    // Automation reaches the processor in a block; the controller is edited as a host edits it.
    const std::pair<ParamID, double> edits[] = {
        {tolvane::Bypass, 1.0},   {tolvane::Zoom, 0.5},        {tolvane::Level, 0.7},
        {tolvane::Output, 0.2},   {tolvane::Band2_In, 0.0},    {tolvane::Band2_dB, 0.9},
        {tolvane::Band3_Hz, 0.4}, {tolvane::Band4_Q, 0.8},     {tolvane::Band5_Type, 1.0},
        {tolvane::Band1_Order, 1.0},
    };
    // Each edit goes both to the processor's change queue and to the controller, so both saved
    // states should hold the same values.
    for (const auto& [id, value] : edits)
    {
        first->queueChange (id, value);
        first->controller ()->setParamNormalized (id, value);
    }
    vmeqhost::AudioBuffers<float> buffers (2, 256);
    buffers.fill (0.25f);
    // Per the comment above, the queued changes reach the processor in this block, so the
    // processor state is saved after the process call.
    ASSERT_EQ (first->process (buffers, 256), kResultOk);

    std::vector<char> processorBytes, controllerBytes;
    ASSERT_TRUE (first->saveStates (processorBytes, controllerBytes, error)) << error;
    // Both states have fixed sizes, whatever values they hold.
    EXPECT_EQ (processorBytes.size (), kProcessorStateBytes);
    EXPECT_EQ (controllerBytes.size (), kControllerStateBytes);
    // Every edited value must be saved exactly; Bypass is read as its int32 and converted, so 1.0
    // must be stored as 1.
    for (const auto& [id, value] : edits)
        EXPECT_EQ (id == tolvane::Bypass ? double (getInt32 (processorBytes, 0)) : getDouble (processorBytes, offsetOf (id)),
                   value)
            << "id " << id;

    auto second = insert ();
    ASSERT_NE (second, nullptr);
    ASSERT_TRUE (second->restoreStates (processorBytes, controllerBytes, error)) << error;
    // The second instance must write back both states byte for byte and report every parameter as
    // the first does.
    EXPECT_EQ (processorState (*second), processorBytes);
    EXPECT_EQ (controllerState (*second), controllerBytes);
    EXPECT_EQ (parameterValues (*second), parameterValues (*first));
}

TEST_F (BundleStates, ControllerStateRestoresEverythingButBypass)
{
    auto first = insert ();
    ASSERT_NE (first, nullptr);
    // The first controller takes its values from distinctState through the component state, then
    // its own controller state is saved.
    ASSERT_EQ (first->controller ()->setComponentState (vmeqhost::streamWith (distinctState ())), kResultOk);
    const auto bytes = controllerState (*first);
    ASSERT_EQ (bytes.size (), kControllerStateBytes);

    auto second = insert ();
    ASSERT_NE (second, nullptr);
    // Bypass is set on the second controller before setState; it must still read 1.0 afterwards,
    // while every other id matches the first.
    ASSERT_EQ (second->controller ()->setParamNormalized (tolvane::Bypass, 1.0), kResultOk);
    ASSERT_EQ (second->controller ()->setState (vmeqhost::streamWith (bytes)), kResultOk);
    EXPECT_EQ (second->controller ()->getParamNormalized (tolvane::Bypass), 1.0);
    for (ParamID id : kHostOrder)
    {
        if (id != tolvane::Bypass)
        {
            EXPECT_EQ (second->controller ()->getParamNormalized (id), first->controller ()->getParamNormalized (id))
                << "id " << id;
        }
    }
}

} // namespace
} // namespace vmeqbundle

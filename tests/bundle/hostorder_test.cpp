// The loaded bundle driven in Ardour 7's order (insert, reopen with a stored project, remove, the
// restart after an export) and by a host that calls out of order: every call is answered, nothing
// crashes, and the plug-in still plays afterwards.

#include "bundlehost.h"
#include "statebytes.h"

#include "common/paramids.h"

#include <cmath>
#include <cstring>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kBlock = 256;

/// Fills the input with a tone whose phase runs on from block to block.
void tone (vmeqhost::AudioBuffers<float>& buffers, int block)
{
    for (int32 i = 0; i < kBlock; ++i)
        for (int32 c = 0; c < buffers.channelCount (); ++c)
            buffers.input (c)[i] = float (0.5 * std::sin (0.07 * (block * kBlock + i) + c));
}

/// `blocks` blocks of the tone through the instance, the outputs one after the other.
std::vector<float> play (vmeqhost::PluginInstance& instance, int blocks)
{
    vmeqhost::AudioBuffers<float> buffers (2, kBlock);
    std::vector<float> out;
    for (int block = 0; block < blocks; ++block)
    {
        tone (buffers, block);
        EXPECT_EQ (instance.process (buffers, kBlock), kResultOk);
        for (int32 c = 0; c < 2; ++c)
            out.insert (out.end (), buffers.output (c), buffers.output (c) + kBlock);
    }
    return out;
}

bool allZero (const std::vector<float>& samples)
{
    for (float s : samples)
        if (s != 0.0f)
            return false;
    return true;
}

class BundleHostOrder : public BundleTest
{
protected:
    /// Ardour's set-up: 48 kHz, 32-bit, realtime, at most 1024 samples.
    static vmeqhost::ProcessConfig ardourConfig () { return {}; }

    /// A stored project: a state of the first instance after an edit of every kind.
    void storedProject (std::vector<char>& processorBytes, std::vector<char>& controllerBytes)
    {
        auto source = insert (vmeqhost::HostOptions::ardour7 ());
        ASSERT_NE (source, nullptr);
        std::string error;
        ASSERT_TRUE (source->start (ardourConfig (), error)) << error;
        for (auto [id, value] : {std::pair<ParamID, double> {tolvane::Band2_dB, 1.0}, {tolvane::Band2_Q, 0.8},
                                 {tolvane::Band4_Type, 1.0}, {tolvane::Level, 0.3}})
        {
            source->queueChange (id, value);
            source->controller ()->setParamNormalized (id, value);
        }
        play (*source, 1);
        ASSERT_TRUE (source->saveStates (processorBytes, controllerBytes, error)) << error;
        EXPECT_TRUE (source->shutdown ().empty ());
    }
};

TEST_F (BundleHostOrder, ArdourInsertPlaysAndRemoveAnswersEveryStep)
{
    auto instance = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ardourConfig (), error)) << error;
    EXPECT_EQ (instance->latencySamples (), 17u);
    const auto out = play (*instance, 4);
    EXPECT_FALSE (allZero (out));
    const auto problems = instance->shutdown ();
    EXPECT_TRUE (problems.empty ()) << problems.front ();
}

TEST_F (BundleHostOrder, ArdourReopenWhileProcessingPlaysTheStoredProject)
{
    std::vector<char> processorBytes, controllerBytes;
    storedProject (processorBytes, controllerBytes);
    std::string error;

    // Reopen: inserted with defaults, active and processing, then the project's states.
    auto reopened = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (reopened, nullptr);
    ASSERT_TRUE (reopened->start (ardourConfig (), error)) << error;
    vmeqhost::AudioBuffers<float> silence (2, kBlock);
    ASSERT_EQ (reopened->process (silence, kBlock), kResultOk);
    ASSERT_TRUE (reopened->restoreStates (processorBytes, controllerBytes, error)) << error;

    // The same project restored before activation, as a host that loads first.
    auto loadedFirst = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (loadedFirst, nullptr);
    ASSERT_TRUE (loadedFirst->restoreStates (processorBytes, controllerBytes, error)) << error;
    ASSERT_TRUE (loadedFirst->start (ardourConfig (), error)) << error;
    ASSERT_EQ (loadedFirst->process (silence, kBlock), kResultOk);

    auto plain = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (plain, nullptr);
    ASSERT_TRUE (plain->start (ardourConfig (), error)) << error;
    ASSERT_EQ (plain->process (silence, kBlock), kResultOk);

    const auto reopenedOut = play (*reopened, 4);
    EXPECT_EQ (reopenedOut, play (*loadedFirst, 4));
    EXPECT_NE (reopenedOut, play (*plain, 4)) << "the stored project did not reach the audio";
    EXPECT_EQ (parameterValues (*reopened), parameterValues (*loadedFirst));
    EXPECT_EQ (processorState (*reopened), processorBytes);
    EXPECT_EQ (controllerState (*reopened), controllerBytes);
    for (auto* instance : {reopened.get (), loadedFirst.get (), plain.get ()})
        EXPECT_TRUE (instance->shutdown ().empty ());
}

/// The normalized value of every parameter that a processor state gives, by ParamID: the values
/// the processor plays with (a band In counts as on when it is not 0).
std::vector<ParamValue> valuesOfProcessorState (const std::vector<char>& bytes)
{
    std::vector<ParamValue> values (tolvane::kNumParameters);
    values[tolvane::Bypass] = getInt32 (bytes, 0) != 0 ? 1.0 : 0.0;
    values[tolvane::Zoom] = getDouble (bytes, kZoomOffset);
    values[tolvane::Level] = getDouble (bytes, kLevelOffset);
    values[tolvane::Output] = getDouble (bytes, kOutputOffset);
    for (int b = 0; b < 5; ++b)
        for (int field = 0; field < 6; ++field)
        {
            const double v = getDouble (bytes, bandFieldOffset (b, field));
            values[tolvane::bandParamId (b, field)] = field == 0 ? (v != 0.0 ? 1.0 : 0.0) : v;
        }
    return values;
}

// What Ardour shows (its generic controls, automation lanes and the values it saves) right
// after the insert, and after reopening a project, are the values the processor plays with.
TEST_F (BundleHostOrder, ArdourShowsTheValuesTheProcessorUses)
{
    std::vector<char> processorBytes, controllerBytes;
    storedProject (processorBytes, controllerBytes);
    std::string error;

    auto instance = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    const auto atInsert = valuesOfProcessorState (processorState (*instance));
    for (ParamID id = 0; id < tolvane::kNumParameters; ++id)
        EXPECT_EQ (instance->shownValue (id), atInsert[id]) << "after insert, parameter " << id;

    ASSERT_TRUE (instance->start (ardourConfig (), error)) << error;
    ASSERT_TRUE (instance->restoreStates (processorBytes, controllerBytes, error)) << error;
    const auto reopened = valuesOfProcessorState (processorBytes);
    for (ParamID id = 0; id < tolvane::kNumParameters; ++id)
        EXPECT_EQ (instance->shownValue (id), reopened[id]) << "after reopen, parameter " << id;
    EXPECT_TRUE (instance->shutdown ().empty ());
}

TEST_F (BundleHostOrder, RestartOnTheAudioThreadAfterAnExportKeepsPlaying)
{
    auto instance = insert (vmeqhost::HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ardourConfig (), error)) << error;
    play (*instance, 2);
    instance->setBlockProcessMode (kOffline);
    play (*instance, 2);
    for (tresult result : instance->restartOnAudioThread ())
        EXPECT_TRUE (result == kResultOk || result == kNotImplemented) << vmeqhost::resultName (result);
    instance->setBlockProcessMode (kRealtime);
    EXPECT_FALSE (allZero (play (*instance, 2)));
    EXPECT_TRUE (instance->shutdown ().empty ());
}

TEST_F (BundleHostOrder, ProcessBeforeSetupGivesSilence)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    for (auto bits : {kSample32, kSample64})
    {
        SCOPED_TRACE (bits);
        ProcessData data;
        vmeqhost::AudioBuffers<float> floats (2, kBlock);
        vmeqhost::AudioBuffers<double> doubles (2, kBlock);
        floats.fill (0.5f, 7.0f);
        doubles.fill (0.5, 7.0);
        if (bits == kSample32)
            floats.prepare (data, kBlock);
        else
            doubles.prepare (data, kBlock);
        EXPECT_EQ (instance->processor ()->process (data), kResultOk);
        for (int32 c = 0; c < 2; ++c)
            for (int32 i = 0; i < kBlock; ++i)
                ASSERT_EQ (bits == kSample32 ? double (floats.output (c)[i]) : doubles.output (c)[i], 0.0)
                    << "channel " << c << " sample " << i;
    }
}

TEST_F (BundleHostOrder, SecondDeactivationIsAnsweredAndActivationStillWorks)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ardourConfig (), error)) << error;
    play (*instance, 1);
    auto* component = instance->component ();
    EXPECT_EQ (component->setActive (false), kResultOk);
    const tresult again = component->setActive (false);
    EXPECT_TRUE (again == kResultOk || again == kResultFalse) << vmeqhost::resultName (again);
    ASSERT_EQ (component->setActive (true), kResultOk);
    EXPECT_FALSE (allZero (play (*instance, 2)));
}

TEST_F (BundleHostOrder, TerminateWithoutDeactivateIsAnsweredAndTearsDown)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ardourConfig (), error)) << error;
    play (*instance, 1);
    EXPECT_EQ (instance->controller ()->terminate (), kResultOk);
    EXPECT_EQ (instance->component ()->terminate (), kResultOk);
    // A host that goes on after that: blocks pass silence, the removal steps are answered.
    EXPECT_TRUE (allZero (play (*instance, 1)));
    instance->shutdown (); // its problems are expected: everything was terminated already
}

TEST_F (BundleHostOrder, CallsOnATerminatedPluginAreAnswered)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    auto* component = instance->component ();
    auto* controller = instance->controller ();
    instance->link ().disconnect ();
    ASSERT_EQ (controller->terminate (), kResultOk);
    ASSERT_EQ (component->terminate (), kResultOk);

    EXPECT_EQ (controller->getParameterCount (), 0);
    ParameterInfo info {};
    EXPECT_NE (controller->getParameterInfo (0, info), kResultOk);
    String128 text {};
    EXPECT_NE (controller->getParamStringByValue (tolvane::Level, 0.5, text), kResultOk);
    auto stream = owned (new MemoryStream);
    component->getState (stream); // the values outlive terminate; either answer is fine
    ProcessSetup setup {kRealtime, kSample32, 512, 48000.0};
    instance->processor ()->setupProcessing (setup);
    component->setActive (true);
    component->setActive (false);
    instance->shutdown ();
}

} // namespace
} // namespace vmeqbundle

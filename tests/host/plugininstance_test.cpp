/*
 * Drives PluginInstance against the fake gain module and compares the calls it makes, which the
 * fake writes to a FixtureLog, with the sequence each HostOptions flavour must produce. The
 * fixture loads the bundle once per test and then clears the log, so each test sees only the calls
 * it causes; make() creates an instance with the given options. The tests cover creation and
 * teardown order, editor frames, processing at both sample sizes, parameters set by title, state
 * save and restore, error text for each refused step, the data-exchange queue, shutdown, and
 * restarting from another thread.
 */
#include "host/plugininstance.h"

#include "fixturelog.h"

#include "answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

/// The fake gain module, loaded once per test, with its call log.
struct FakeModule : ::testing::Test
{
    void SetUp () override
    {
        // The log must be ready before the bundle loads; clearing it afterwards keeps any lines
        // written while loading out of every test's expected calls.
        ASSERT_TRUE (log.loaded ());
        std::string error;
        module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
        ASSERT_NE (module, nullptr) << error;
        log.clear ();
    }
    std::unique_ptr<PluginInstance> make (const HostOptions& options)
    {
        std::string error;
        auto instance = PluginInstance::create (module, options, error);
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning
        // void; callers must still check the result for null.
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }
    /// The logged calls without the per-block ones.
    std::vector<std::string> calls () const
    {
        auto lines = log.lines ();
        // rfind with position 0 only matches at the start of a line, so this drops exactly the
        // lines beginning with receiver.blocks.
        lines.erase (std::remove_if (lines.begin (), lines.end (),
                                     [] (const std::string& line) { return line.rfind ("receiver.blocks", 0) == 0; }),
                     lines.end ());
        return lines;
    }

    // The fake appends one line per call it receives, and it refuses whichever step failAt names.
    FixtureLog log {VMEQTEST_FAKE_MODULE};
    std::shared_ptr<Module> module;
};

} // namespace

TEST_F (FakeModule, Ardour7FlavourFollowsArdoursInsertAndRemoveOrder)
{
    auto instance = make (HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ProcessConfig (), error)) << error;
    // stop is never called, so destroying the instance is what produces every call after
    // setProcessing(1), from setProcessing(0) through both terminates.
    instance.reset ();
    // The controller is created from the class id the processor reports, both sides are connected,
    // and the processor's state is copied into the controller. Only then is processing set up with
    // the default ProcessConfig and activated; teardown runs these steps in reverse.
    EXPECT_EQ (calls (), (std::vector<std::string> {
                             "processor.initialize context name=Ardour",
                             "processor.getControllerClassId",
                             "controller.initialize context name=Ardour",
                             "controller.setComponentHandler",
                             "processor.connect",
                             "controller.connect",
                             "controller.setKnobMode(2)",
                             "processor.getState",
                             "controller.setComponentState",
                             "processor.setupProcessing 48000 1024 0",
                             "processor.activateBus",
                             "processor.activateBus",
                             "processor.setBusArrangements",
                             "processor.setActive(1)",
                             "controller.notify FakeActivated",
                             "processor.setProcessing(1)",
                             "processor.setProcessing(0)",
                             "processor.setActive(0)",
                             "processor.disconnect",
                             "controller.disconnect",
                             "controller.setComponentHandler(null)",
                             "controller.terminate",
                             "processor.terminate",
                         }));
}

TEST_F (FakeModule, TestHostFlavourGivesTheFactoryAndComponentsItsContext)
{
    HostOptions options;
    options.offerQueue = true;
    auto instance = make (options);
    ASSERT_NE (instance, nullptr);
    auto lines = log.lines ();
    ASSERT_GE (lines.size (), 2u);
    // The factory receives the host context before the processor is initialised with the same
    // context.
    EXPECT_EQ (lines[0], "factory.setHostContext context name=Velmora Test Host runloop queue");
    EXPECT_EQ (lines[1], "processor.initialize context name=Velmora Test Host runloop queue");
    EXPECT_TRUE (log.linesStartingWith ("controller.setKnobMode").empty ()) << "only Ardour sets the knob mode";
}

TEST_F (FakeModule, Ardour7FrameAnswersRunLoopOnlyWhileAnEditorIsOpen)
{
    auto instance = make (HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    ComponentHandler& handler = instance->handler ();
    // Before any editor frame exists, neither the context nor the handler reports the run loop
    // interface under the ardour7 options.
    EXPECT_FALSE (answers (&instance->context (), Linux::IRunLoop_iid));
    EXPECT_FALSE (answers (&handler, Linux::IRunLoop_iid));
    IPlugFrame* frame = instance->beginEditorFrame ();
    // For these options the frame is the handler object itself, so both pointers compare equal
    // once cast to void*.
    EXPECT_EQ (static_cast<void*> (frame), static_cast<void*> (static_cast<IPlugFrame*> (&handler)))
        << "Ardour's component handler is the frame";
    EXPECT_TRUE (answers (&handler, Linux::IRunLoop_iid));
    // Ending the frame takes the run loop interface away from the handler again.
    instance->endEditorFrame ();
    EXPECT_FALSE (answers (&handler, Linux::IRunLoop_iid));
}

TEST_F (FakeModule, ProcessesBothSampleSizesWithQueuedChanges)
{
    auto instance = make (HostOptions ());
    ASSERT_NE (instance, nullptr);
    // The same instance is started and stopped once per sample size, so stop must undo start fully
    // before the next configuration.
    for (int32 sampleSize : {kSample32, kSample64})
    {
        ProcessConfig config;
        config.symbolicSampleSize = sampleSize;
        config.channels = 1;
        std::string error;
        ASSERT_TRUE (instance->start (config, error)) << error;
        instance->queueChange (0, 0.25); // gain 0.5
        // A generic lambda lets one body serve float and double buffers. With a constant 1.0
        // input, the last output sample of the block equals the gain applied.
        auto run = [&] (auto& buffers) {
            buffers.fill (1.0, 0.0);
            EXPECT_EQ (instance->process (buffers, 64), kResultOk);
            return static_cast<double> (buffers.output (0)[63]);
        };
        if (sampleSize == kSample32)
        {
            AudioBuffers<float> buffers (1, 64);
            EXPECT_EQ (run (buffers), 0.5);
            EXPECT_EQ (run (buffers), 0.5) << "the change stays after its block";
        }
        else
        {
            AudioBuffers<double> buffers (1, 64);
            EXPECT_EQ (run (buffers), 0.5);
        }
        ASSERT_TRUE (instance->stop (error)) << error;
    }
    // Read after stop; the fake reports 5 samples of latency.
    EXPECT_EQ (instance->latencySamples (), 5u);
}

TEST_F (FakeModule, SetsParametersByTitleFromPlainText)
{
    auto instance = make (HostOptions ());
    ASSERT_NE (instance, nullptr);
    ParamID id = 99;
    // id starts at 99, so the check shows findParameter overwrote it with the Gain parameter's id.
    ASSERT_TRUE (instance->findParameter ("Gain", id));
    EXPECT_EQ (id, 0u);
    ParamValue value = 0;
    std::string error;
    ASSERT_TRUE (instance->setParameterFromText ("Gain", "0.75", value, error)) << error;
    // value receives the normalized result of the text, which the controller also takes as its
    // current value.
    EXPECT_DOUBLE_EQ (value, 0.75);
    EXPECT_DOUBLE_EQ (instance->controller ()->getParamNormalized (0), 0.75);
    EXPECT_FALSE (instance->setParameterFromText ("Volume", "1", value, error));
    EXPECT_NE (error.find ("no parameter titled \"Volume\""), std::string::npos) << error;

    ASSERT_TRUE (instance->start (ProcessConfig (), error)) << error;
    AudioBuffers<float> buffers (2, 16);
    buffers.fill (1.0f);
    instance->process (buffers, 16);
    // A 1.0 input with normalized 0.75 gives 1.5, so this fake's gain is twice the normalized
    // value, just as 0.25 gave 0.5 earlier.
    EXPECT_FLOAT_EQ (buffers.output (1)[15], 1.5f) << "the text's value reached the next block";
}

TEST_F (FakeModule, StatesRoundTripThroughMemoryStreams)
{
    auto instance = make (HostOptions ());
    ASSERT_NE (instance, nullptr);
    instance->queueChange (0, 0.125);
    std::string error;
    ASSERT_TRUE (instance->start (ProcessConfig (), error));
    AudioBuffers<float> buffers (2, 8);
    // One block has to run so the queued change reaches the processor before its state is saved.
    instance->process (buffers, 8);
    std::vector<char> processorState, controllerState;
    ASSERT_TRUE (instance->saveStates (processorState, controllerState, error)) << error;
    // The fake's processor state is exactly one double holding the gain's normalized value.
    ASSERT_EQ (processorState.size (), sizeof (double));
    double stored = 0;
    std::memcpy (&stored, processorState.data (), sizeof stored);
    EXPECT_EQ (stored, 0.125);

    auto other = make (HostOptions ());
    ASSERT_NE (other, nullptr);
    // Cleared after the second instance is created, so only the calls made by the restore are
    // compared.
    log.clear ();
    ASSERT_TRUE (other->restoreStates (processorState, controllerState, error)) << error;
    EXPECT_EQ (log.lines (), (std::vector<std::string> {"processor.setState", "controller.setComponentState",
                                                         "controller.setState"}));
    EXPECT_DOUBLE_EQ (other->controller ()->getParamNormalized (0), 0.125);
    // The fake refuses an empty processor state, and the error names the failing call and its
    // result.
    EXPECT_FALSE (other->restoreStates ({}, controllerState, error));
    EXPECT_EQ (error, "processor setState failed: kResultFalse");
}

// The values a host shows. The test host asks the controller; Ardour 7 shows the registered
// defaults until the controller restarts the component with kParamValuesChanged (the fake never
// does), and follows performEdit and its own edits one value at a time.
TEST_F (FakeModule, ShownValuesFollowTheControllerAsEachHostDoes)
{
    // The sizes match what the fake stores: one double for the processor and one int32 for the
    // controller.
    std::vector<char> processorState (sizeof (double)), controllerState (sizeof (int32));
    const double stored = 0.8;
    std::memcpy (processorState.data (), &stored, sizeof stored);
    for (bool ardour : {false, true})
    {
        SCOPED_TRACE (ardour ? "Ardour 7" : "test host");
        auto instance = make (ardour ? HostOptions::ardour7 () : HostOptions ());
        ASSERT_NE (instance, nullptr);
        std::string error;
        ASSERT_TRUE (instance->restoreStates (processorState, controllerState, error)) << error;
        ASSERT_EQ (instance->controller ()->getParamNormalized (0), 0.8);
        EXPECT_EQ (instance->shownValue (0), ardour ? 0.5 : 0.8) << "the registered default";

        instance->handler ().restartComponent (kLatencyChanged);
        EXPECT_EQ (instance->shownValue (0), ardour ? 0.5 : 0.8) << "other restarts read no values";
        // A flag set that includes kParamValuesChanged makes both flavours read values back from
        // the controller.
        instance->handler ().restartComponent (kParamValuesChanged | kLatencyChanged);
        EXPECT_EQ (instance->shownValue (0), 0.8);

        instance->controller ()->setParamNormalized (0, 0.25);
        // The controller's value and the handler's performEdit are set together, as an edit made
        // in the plug-in's own editor would arrive.
        instance->handler ().performEdit (0, 0.25);
        EXPECT_EQ (instance->shownValue (0), 0.25);
        ParamValue value = 0.0;
        // An edit the host makes from text also updates the shown value, in both flavours.
        ASSERT_TRUE (instance->setParameterFromText ("Gain", "0.375", value, error)) << error;
        EXPECT_EQ (instance->shownValue (0), 0.375);
        EXPECT_EQ (instance->shownValue (7), 0.0) << "no such parameter";
    }
}

TEST_F (FakeModule, EachRefusedStepIsReportedByName)
{
    struct Case
    {
        const char* step;
        bool atCreate;
        const char* message;
    };
    // Each case names a logged step the fake is told to refuse, whether that refusal ends create
    // or start, and the exact error text expected.
    for (const Case& c : {Case {"factory.setHostContext", true, "IPluginFactory3::setHostContext failed: kResultFalse"},
                          Case {"processor.initialize", true, "processor initialize failed: kResultFalse"},
                          Case {"controller.initialize", true, "controller initialize failed: kResultFalse"},
                          Case {"controller.connect", true, "connect failed: kResultFalse"},
                          Case {"processor.getState", true, "processor getState failed: kResultFalse"},
                          Case {"controller.setComponentState", true, "controller setComponentState failed: kResultFalse"},
                          Case {"processor.setupProcessing", false, "setupProcessing failed: kResultFalse"},
                          Case {"processor.setBusArrangements", false, "setBusArrangements(2 channels) failed: kResultFalse"},
                          Case {"processor.setActive(1)", false, "setActive(true) failed: kResultFalse"}})
    {
        log.failAt (c.step);
        std::string error;
        auto instance = PluginInstance::create (module, HostOptions (), error);
        // Steps from setupProcessing onward run in start, so create must succeed and start must
        // fail, leaving the instance inactive.
        if (!c.atCreate)
        {
            ASSERT_NE (instance, nullptr) << c.step << ": " << error;
            EXPECT_FALSE (instance->start (ProcessConfig (), error)) << c.step;
            EXPECT_FALSE (instance->isActive ()) << c.step;
        }
        else
            EXPECT_EQ (instance, nullptr) << c.step;
        EXPECT_EQ (error, c.message) << c.step;
        // The instance is destroyed while the step is still set to fail, so teardown runs under
        // the same failure.
        instance.reset ();
        log.failAt ("");
    }
    // Whatever failed, every initialised component was terminated again.
    EXPECT_EQ (log.linesStartingWith ("processor.initialize").size () - 1,
               log.linesStartingWith ("processor.terminate").size ())
        << "the refused processor initialize needs no terminate";
    // Likewise, the one refused controller initialize is a call that gets no terminate.
    EXPECT_EQ (log.linesStartingWith ("controller.initialize").size () - 1,
               log.linesStartingWith ("controller.terminate").size ());
}

TEST_F (FakeModule, RefusesAChannelCountWithoutArrangement)
{
    auto instance = make (HostOptions ());
    ASSERT_NE (instance, nullptr);
    ProcessConfig config;
    config.channels = 6;
    std::string error;
    // With no arrangement given, six channels are refused inside start, and the error reports the
    // channel count.
    EXPECT_FALSE (instance->start (config, error));
    EXPECT_EQ (error, "no speaker arrangement for 6 channels");
    config.channels = 2;
    // An explicit arrangement takes precedence over channels: k51 is sent and reported as six
    // channels, and the fake refuses it.
    config.arrangement = SpeakerArr::k51;
    EXPECT_FALSE (instance->start (config, error));
    EXPECT_EQ (error, "setBusArrangements(6 channels) failed: kResultFalse");
}

TEST_F (FakeModule, HostQueueDeliversBlocksToTheControllersReceiver)
{
    HostOptions options;
    options.offerQueue = true;
    auto instance = make (options);
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ProcessConfig (), error)) << error;
    EXPECT_EQ (log.linesStartingWith ("receiver.queueOpened"), std::vector<std::string> {"receiver.queueOpened 7 64"});
    AudioBuffers<float> buffers (2, 32);
    for (int block = 0; block < 3; ++block)
        instance->process (buffers, 32);
    EXPECT_EQ (instance->queue ().lockFailures (), 1) << "two blocks in the queue, the third block found none";
    // pumpUI hands the two waiting blocks to the controller's receiver, which frees room in the
    // queue for the next block.
    instance->pumpUI ();
    instance->process (buffers, 32);
    // Block numbers count only the blocks that entered the queue; the third block found no room,
    // so the fourth block is numbered 2.
    ASSERT_TRUE (instance->stop (error)) << error;
    EXPECT_EQ (log.linesStartingWith ("receiver.blocks"),
               (std::vector<std::string> {"receiver.blocks 0 1", "receiver.blocks 2"}))
        << "stop delivers what waits before deactivation";
    EXPECT_EQ (log.linesStartingWith ("receiver.queueClosed"), std::vector<std::string> {"receiver.queueClosed 7"});
}

TEST_F (FakeModule, ShutdownTwiceIsHarmlessAndProcessAfterItRefuses)
{
    auto instance = make (HostOptions ());
    ASSERT_NE (instance, nullptr);
    // Both calls return an empty list, so shutting down an instance that is already shut down
    // reports nothing.
    EXPECT_TRUE (instance->shutdown ().empty ());
    EXPECT_TRUE (instance->shutdown ().empty ());
    AudioBuffers<float> buffers (2, 8);
    // After shutdown, process returns kNotInitialized instead of calling the processor.
    EXPECT_EQ (instance->process (buffers, 8), kNotInitialized);
    EXPECT_EQ (instance->context ().outstandingReferences (), 1)
        << "processor and controller gave back the host context; only the factory keeps its one";
    EXPECT_EQ (instance->handler ().outstandingReferences (), 0) << "and the component handler";
}

TEST_F (FakeModule, FactoryMayHoldTheHostContextUntilTheModuleUnloads)
{
    HostOptions options;
    options.offerQueue = true;
    auto instance = make (options);
    ASSERT_NE (instance, nullptr);
    // Destroying the instance leaves the factory's reference in place, so the context lives until
    // the module itself is released.
    instance.reset ();
    log.clear ();
    module.reset (); // the factory still holds the context the instance gave it
    // On unload the factory drops the context first, then it is destroyed, and the module's exit
    // runs last.
    EXPECT_EQ (log.lines (), (std::vector<std::string> {"factory.releases context name=Velmora Test Host runloop queue",
                                                         "factory.destroyed", "ModuleExit"}));
}

TEST_F (FakeModule, RestartsOnAnotherThreadAsArdourDoesAfterAnExport)
{
    auto instance = make (HostOptions::ardour7 ());
    ASSERT_NE (instance, nullptr);
    std::string error;
    ASSERT_TRUE (instance->start (ProcessConfig (), error)) << error;
    log.clear ();
    auto results = instance->restartOnAudioThread ();
    // The four results pair with the four processor calls in the log below; the controller's
    // notify produces no entry in the results.
    EXPECT_EQ (results, (std::vector<tresult> {kNotImplemented, kResultOk, kResultOk, kNotImplemented}));
    EXPECT_EQ (log.lines (), (std::vector<std::string> {"processor.setProcessing(0)", "processor.setActive(0)",
                                                         "processor.setActive(1)", "controller.notify FakeActivated",
                                                         "processor.setProcessing(1)"}));
    // After the restart, a block in offline mode still processes and the instance stays active.
    instance->setBlockProcessMode (kOffline);
    AudioBuffers<float> buffers (2, 16);
    EXPECT_EQ (instance->process (buffers, 16), kResultOk);
    EXPECT_TRUE (instance->isActive ());
}

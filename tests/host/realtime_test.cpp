// The host's side of a block (ProcessData, parameter changes, the data-exchange queue) must not
// allocate: tests of the plug-in count allocations around process and would blame it otherwise.

#include "host/plugininstance.h"

#include <gtest/gtest.h>

#include "allocationcount.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

TEST (HostRealTime, BlocksWithChangesAndAQueueAllocateNothing)
{
    long probe = allocationCount ();
    std::string text (100, 'x'); // the counter itself must see an allocation
    ASSERT_GT (allocationCount (), probe) << text.size ();

    std::string error;
    auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    HostOptions options;
    options.offerQueue = true;
    auto instance = PluginInstance::create (module, options, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->start (ProcessConfig (), error)) << error;
    AudioBuffers<float> buffers (2, 1024);
    ParameterChanges output;
    long during = 0;
    for (int block = 0; block < 50; ++block)
    {
        instance->queueChange (0, block / 50.0);
        long before = allocationCount ();
        instance->process (buffers, 1024, nullptr, &output);
        int32 index = 0;
        output.addParameterData (5, index)->addPoint (block % 1024, 0.5, index); // as a plug-in would
        during += allocationCount () - before;
        output.clear ();
        instance->pumpUI ();
    }
    EXPECT_EQ (during, 0);
    EXPECT_GT (instance->queue ().blocksDelivered (), 0) << "the queue was in use";
}

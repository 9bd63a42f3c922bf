// The module loaded twice, as a host that opens the same bundle from two places does: both loads
// share one library and one factory; unloading one leaves the other's instances playing.

#include "bundlehost.h"

#include <cmath>

namespace vmeqbundle {
namespace {

using namespace Steinberg;

class BundleLifetime : public BundleTest
{
};

TEST_F (BundleLifetime, SecondLoadSharesTheFactoryAndOutlivesTheFirst)
{
    std::string error;
    auto again = vmeqhost::Module::load (VMEQ_BUNDLE_PATH, error);
    ASSERT_NE (again, nullptr) << error;
    EXPECT_EQ (again->handle (), module->handle ());
    EXPECT_EQ (again->factory (), module->factory ());

    auto instance = vmeqhost::PluginInstance::create (again, {}, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->start ({}, error)) << error;

    module.reset (); // the first load: its factory reference, ModuleExit and dlclose

    instance->queueChange (9 /* Band1_Hz */, 0.5);
    vmeqhost::AudioBuffers<float> buffers (2, 512);
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 512; ++i)
            buffers.input (0)[i] = buffers.input (1)[i] = float (std::sin (0.1 * (block * 512 + i)));
        ASSERT_EQ (instance->process (buffers, 512), kResultOk);
    }
    EXPECT_NE (buffers.output (0)[511], 0.0f);
    EXPECT_EQ (processorState (*instance).size (), 268u);
    EXPECT_EQ (instance->parameterCount (), 34);
    EXPECT_TRUE (instance->shutdown ().empty ());
}

TEST_F (BundleLifetime, InstancesCreatedAfterAnotherWasReleasedStartAlike)
{
    std::vector<char> firstState, firstController;
    {
        auto first = insert ();
        ASSERT_NE (first, nullptr);
        firstState = processorState (*first);
        firstController = controllerState (*first);
        // Edited on both sides before it goes: nothing of that may reach the next instance.
        std::string error;
        ASSERT_TRUE (first->start ({}, error)) << error;
        first->controller ()->setParamNormalized (2 /* Level */, 0.9);
        first->queueChange (2, 0.9);
        vmeqhost::AudioBuffers<float> buffers (2, 64);
        ASSERT_EQ (first->process (buffers, 64), kResultOk);
        ASSERT_NE (processorState (*first), firstState);
    }
    auto second = insert ();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (processorState (*second), firstState);
    EXPECT_EQ (controllerState (*second), firstController);
}

} // namespace
} // namespace vmeqbundle

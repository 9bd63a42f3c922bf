#pragma once
// The built bundle, loaded the way a host loads it, and what the tests of this folder share:
// one instance made in the test host's or in Ardour 7's order, states as byte vectors, and the
// controller's parameter values read through the host's interface.

#include "host/hoststrings.h"
#include "host/limitedstream.h"
#include "host/module.h"
#include "host/plugininstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vmeqbundle {

using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

/// Loads the bundle once per test and makes instances from it.
class BundleTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        std::string error;
        module = vmeqhost::Module::load (VMEQ_BUNDLE_PATH, error);
        ASSERT_NE (module, nullptr) << error;
    }

    /// A processor and controller inserted, connected and synchronised; null fails the test.
    std::unique_ptr<vmeqhost::PluginInstance> insert (const vmeqhost::HostOptions& options = {})
    {
        std::string error;
        auto instance = vmeqhost::PluginInstance::create (module, options, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // The instances a test makes are locals of its body, gone before the module unloads.
    std::shared_ptr<vmeqhost::Module> module;
};

/// The processor's state as bytes. [main thread]
inline std::vector<char> processorState (vmeqhost::PluginInstance& instance)
{
    auto stream = Steinberg::owned (new Steinberg::MemoryStream);
    EXPECT_EQ (instance.component ()->getState (stream), Steinberg::kResultOk);
    return vmeqhost::bytesOf (*stream);
}

/// The controller's own state as bytes. [main thread]
inline std::vector<char> controllerState (vmeqhost::PluginInstance& instance)
{
    auto stream = Steinberg::owned (new Steinberg::MemoryStream);
    EXPECT_EQ (instance.controller ()->getState (stream), Steinberg::kResultOk);
    return vmeqhost::bytesOf (*stream);
}

/// Every parameter's normalized value in host index order. [main thread]
inline std::vector<ParamValue> parameterValues (vmeqhost::PluginInstance& instance)
{
    std::vector<ParamValue> values;
    for (int32 i = 0; i < instance.parameterCount (); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        EXPECT_TRUE (instance.parameterInfo (i, info));
        values.push_back (instance.controller ()->getParamNormalized (info.id));
    }
    return values;
}

/// The ids in host index order, as a host sees them.
constexpr ParamID kHostOrder[34] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  19, 20, 21, 22, 23, 9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};

} // namespace vmeqbundle

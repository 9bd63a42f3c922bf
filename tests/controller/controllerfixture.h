#pragma once
// A controller initialised the way a host does it, and small helpers for texts and streams.

#include "controller/vmeq_controller.h"
#include "common/paramids.h"
#include "common/statestream.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tolvane::test {

using Steinberg::IPtr;
using Steinberg::Vst::ParamValue;
using Steinberg::Vst::String128;

inline std::u16string text (const Steinberg::Vst::TChar* s) { return s ? std::u16string (s) : std::u16string (); }

inline std::string ascii (const std::u16string& s) { return std::string (s.begin (), s.end ()); }

/// Sets the stored field of ParamID `id` (Zoom, Level, Output or a band field) to `value`;
/// Bypass and unknown ids change nothing.
inline void setStoredField (ProcessorState& s, uint32_t id, double value)
{
    if (id == Zoom)
        s.zoom = value;
    else if (id == Level)
        s.level = value;
    else if (id == Output)
        s.output = value;
    else if (id >= kBandInFirst && id < kNumParameters)
        s.bands[(id - kBandInFirst) % kNumBands][(id - kBandInFirst) / kNumBands] = value;
}

/// The normalized value of every parameter, indexed by ParamID.
using ParameterValues = std::array<double, kNumParameters>;

class ControllerFixture : public ::testing::Test
{
public:
    void SetUp () override
    {
        controller = Steinberg::owned (new VMEQ_Controller);
        ASSERT_EQ (controller->initialize (host), Steinberg::kResultOk);
    }
    void TearDown () override
    {
        if (controller)
            controller->terminate ();
    }

    ParameterValues values () const
    {
        ParameterValues v {};
        for (uint32_t id = 0; id < kNumParameters; ++id)
            v[id] = controller->getParamNormalized (id);
        return v;
    }

    std::u16string valueText (uint32_t id, double normalized) const
    {
        String128 s {};
        EXPECT_EQ (controller->getParamStringByValue (id, normalized, s), Steinberg::kResultOk);
        return text (s);
    }

    /// A stream holding `bytes`, positioned at its start.
    static IPtr<Steinberg::MemoryStream> streamOf (const std::vector<char>& bytes)
    {
        auto stream = Steinberg::owned (new Steinberg::MemoryStream);
        Steinberg::int32 written = 0;
        if (!bytes.empty ())
            stream->write (const_cast<char*> (bytes.data ()), Steinberg::int32 (bytes.size ()), &written);
        stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    /// The bytes of a whole stream.
    static std::vector<char> bytesOf (Steinberg::MemoryStream& stream)
    {
        const auto size = stream.getSize ();
        return std::vector<char> (stream.getData (), stream.getData () + size);
    }

    static std::vector<char> processorStateBytes (const ProcessorState& state)
    {
        auto stream = Steinberg::owned (new Steinberg::MemoryStream);
        writeProcessorState (stream, state);
        return bytesOf (*stream);
    }

    static std::vector<char> controllerStateBytes (const ControllerState& state)
    {
        auto stream = Steinberg::owned (new Steinberg::MemoryStream);
        writeControllerState (stream, state);
        return bytesOf (*stream);
    }

    Steinberg::Vst::HostApplication hostApplication;
    Steinberg::FUnknown* host = &hostApplication;
    IPtr<VMEQ_Controller> controller;
};

} // namespace tolvane::test

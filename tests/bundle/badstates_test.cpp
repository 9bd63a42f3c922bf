// Stored states that are not whole, or not there, handed to the loaded bundle: each read gives a
// result code and changes nothing on either side; a full-length record of noise is taken but
// leaves the audio finite.

#include "bundlehost.h"
#include "statebytes.h"

#include "common/paramids.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Every test starts from one instance loaded with a known state, together with snapshots of both
// sides to compare against.
class BundleBadStates : public BundleTest
{
protected:
    void SetUp () override
    {
        BundleTest::SetUp ();
        instance = insert ();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_NE (instance, nullptr);
        // Away from the start values, so that a half-applied read would show.
        auto known = processorStateBytes (1, 0.75);
        // Each side reads its own stream, because a read advances the stream's position.
        ASSERT_EQ (instance->component ()->setState (vmeqhost::streamWith (known)), kResultOk);
        ASSERT_EQ (instance->controller ()->setComponentState (vmeqhost::streamWith (known)), kResultOk);
        processorBefore = processorState (*instance);
        controllerBefore = parameterValues (*instance);
    }

    // Compares the processor's state bytes and every controller value against the snapshots taken
    // in SetUp.
    void expectUnchanged ()
    {
        EXPECT_EQ (processorState (*instance), processorBefore);
        EXPECT_EQ (parameterValues (*instance), controllerBefore);
    }

    std::unique_ptr<vmeqhost::PluginInstance> instance;
    std::vector<char> processorBefore;
    std::vector<ParamValue> controllerBefore;
};

/// A record cut short: the first `length` bytes of a state of different values.
std::vector<char> cut (size_t length)
{
    // resize would pad with zero bytes if length exceeded the record. Every length used below is
    // shorter.
    auto bytes = processorStateBytes (0, 0.125);
    bytes.resize (length);
    return bytes;
}

struct ShortStream
{
    const char* what;
    std::vector<char> bytes;
};

// The lengths count up toward the whole records, and the "text" case gives readable bytes in place
// of the binary record.
std::vector<ShortStream> shortStreams ()
{
    const std::string text = "<velmora state/>";
    return {
        {"empty", {}},
        {"bypass field alone", cut (4)},
        {"bypass cut", cut (3)},
        {"one double short", cut (260)},
        {"one byte short of a controller state", cut (263)},
        {"one byte short of a processor state", cut (267)},
        {"text", std::vector<char> (text.begin (), text.end ())},
    };
}

// Every case goes to the processor and to the controller's component-state reader. A prefix at
// least kControllerStateBytes long could be a whole controller state, so the controller's own
// setState is checked only below that length.
TEST_F (BundleBadStates, ShortStreamsAreRefusedAndChangeNothing)
{
    for (const auto& s : shortStreams ())
    {
        SCOPED_TRACE (s.what);
        EXPECT_NE (instance->component ()->setState (vmeqhost::streamWith (s.bytes)), kResultOk);
        EXPECT_NE (instance->controller ()->setComponentState (vmeqhost::streamWith (s.bytes)), kResultOk);
        if (s.bytes.size () < kControllerStateBytes)
        {
            EXPECT_NE (instance->controller ()->setState (vmeqhost::streamWith (s.bytes)), kResultOk);
        }
        expectUnchanged ();
    }
}

TEST_F (BundleBadStates, StreamThatFailsPartWayIsRefusedAndChangesNothing)
{
    const auto whole = processorStateBytes (0, 0.125);
    // Each reader gets a fresh stream over the whole record, failing at the same limit. By the
    // labels above, 267 is one byte short of a processor state.
    for (int64 limit : {0, 2, 4, 100, 267})
    {
        SCOPED_TRACE (limit);
        auto forProcessor = owned (new vmeqhost::LimitedStream (whole, limit));
        auto forComponentState = owned (new vmeqhost::LimitedStream (whole, limit));
        auto forController = owned (new vmeqhost::LimitedStream (whole, limit));
        EXPECT_NE (instance->component ()->setState (forProcessor), kResultOk);
        EXPECT_NE (instance->controller ()->setComponentState (forComponentState), kResultOk);
        if (limit < int64 (kControllerStateBytes))
        {
            EXPECT_NE (instance->controller ()->setState (forController), kResultOk);
        }
        expectUnchanged ();
    }
}

// A null stream must return a result code for every read and write, on both sides, without
// touching any state.
TEST_F (BundleBadStates, NoStreamIsAResultCodeOnEverySide)
{
    EXPECT_NE (instance->component ()->setState (nullptr), kResultOk);
    EXPECT_NE (instance->component ()->getState (nullptr), kResultOk);
    EXPECT_NE (instance->controller ()->setComponentState (nullptr), kResultOk);
    EXPECT_NE (instance->controller ()->setState (nullptr), kResultOk);
    EXPECT_NE (instance->controller ()->getState (nullptr), kResultOk);
    expectUnchanged ();
}

// Every save into a stream that refuses writes past limit must return kResultFalse. What did get
// written must be no longer than limit and a prefix of the true state. The size check comes first,
// so std::equal stays inside the written range.
TEST_F (BundleBadStates, StreamRefusingWritesTakesAWholePrefixAndNothingMore)
{
    for (int64 limit : {0, 3, 4, 100, 263})
    {
        SCOPED_TRACE (limit);
        auto processorStream = owned (new vmeqhost::LimitedStream (limit));
        auto controllerStream = owned (new vmeqhost::LimitedStream (limit));
        // Refused writes are reported, never answered as a whole state saved.
        EXPECT_EQ (instance->component ()->getState (processorStream), kResultFalse);
        EXPECT_EQ (instance->controller ()->getState (controllerStream), kResultFalse);
        const auto& written = processorStream->data ();
        ASSERT_LE (written.size (), size_t (limit));
        EXPECT_TRUE (std::equal (written.begin (), written.end (), processorBefore.begin ()));
        const auto whole = controllerState (*instance);
        const auto& controllerWritten = controllerStream->data ();
        ASSERT_LE (controllerWritten.size (), size_t (limit));
        EXPECT_TRUE (std::equal (controllerWritten.begin (), controllerWritten.end (), whole.begin ()));
        expectUnchanged ();
    }
}

// Bytes after the record are filled with 0x7f. setState must stop exactly at the record's end, and
// the state it then reports must equal the record without the extra bytes.
TEST_F (BundleBadStates, BytesAfterTheRecordAreLeftUnread)
{
    auto longer = processorStateBytes (0, 0.125);
    longer.resize (300, '\x7f');
    auto stream = vmeqhost::streamWith (longer);
    ASSERT_EQ (instance->component ()->setState (stream), kResultOk);
    // Starting at -1 makes a tell that writes nothing fail the check.
    int64 position = -1;
    stream->tell (&position);
    EXPECT_EQ (position, int64 (kProcessorStateBytes));
    ASSERT_EQ (instance->controller ()->setComponentState (vmeqhost::streamWith (longer)), kResultOk);
    longer.resize (kProcessorStateBytes);
    EXPECT_EQ (processorState (*instance), longer);
    // 0.125 is exact in binary, so an exact comparison with the value passed to
    // processorStateBytes is sound.
    EXPECT_EQ (instance->controller ()->getParamNormalized (tolvane::Level), 0.125);
}

TEST_F (BundleBadStates, FullLengthNoiseIsTakenAndTheAudioStaysFinite)
{
    // Fixed seed, so every run draws the same twenty records.
    std::mt19937 random (20261215);
    std::string error;
    ASSERT_TRUE (instance->start ({}, error)) << error;
    vmeqhost::AudioBuffers<double> buffers (2, 512);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<char> noise (kProcessorStateBytes);
        for (auto& byte : noise)
            byte = static_cast<char> (random () & 0xFF);
        // On odd rounds, NAN is written at every 8-byte step from offset 4, treating the bytes
        // after the first four as doubles.
        if (round % 2)
            for (size_t offset = 4; offset < noise.size (); offset += 8)
                putDouble (noise, offset, NAN);
        ASSERT_EQ (instance->component ()->setState (vmeqhost::streamWith (noise)), kResultOk);
        ASSERT_EQ (instance->controller ()->setComponentState (vmeqhost::streamWith (noise)), kResultOk);
        // Whatever the bytes held, every normalized value must land within 0 to 1.
        for (ParamValue value : parameterValues (*instance))
            ASSERT_TRUE (value >= 0.0 && value <= 1.0) << value;

        for (int i = 0; i < 512; ++i)
            buffers.input (0)[i] = buffers.input (1)[i] = std::sin (0.05 * (round * 512 + i));
        ASSERT_EQ (instance->process (buffers, 512), kResultOk);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffers.output (c)[i])) << "channel " << c << " sample " << i;
    }
}

} // namespace
} // namespace vmeqbundle

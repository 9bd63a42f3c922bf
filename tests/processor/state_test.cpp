// The processor state stream: layout, round trip, bad streams, and stored values that would
// otherwise do harm.

#include "tests/processor/signalfixture.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

using namespace Steinberg;

/// The 268 bytes of a ProcessorState, written by hand (little-endian on this machine).
struct StateBytes
{
    // Record built so far; the record is 4 bytes of Bypass, then the Zoom, Level and Output
    // doubles at offsets 4, 12 and 20, then six doubles per band from offset 28, so 268 = 28 + 5 ×
    // 48 bytes.
    std::vector<char> bytes;

    // Each writer appends the value's bytes in host order and returns the builder, so calls chain
    // in record order.
    StateBytes& i32 (int32_t v) { return raw (&v, 4); }
    StateBytes& f64 (double v) { return raw (&v, 8); }
    StateBytes& raw (const void* p, size_t n)
    {
        bytes.insert (bytes.end (), static_cast<const char*> (p), static_cast<const char*> (p) + n);
        return *this;
    }

    // Every double differs from every other: band b field k holds 0.01 + 0.03 × (6b + k), so band
    // 4 field 5 holds 0.01 + 0.03 × 29 = 0.88, and a field read from the wrong offset shows up.
    static StateBytes distinct (int32_t bypass)
    {
        StateBytes s;
        s.i32 (bypass).f64 (0.75).f64 (0.25).f64 (0.6);
        for (int b = 0; b < kNumBands; ++b)
            for (int k = 0; k < 6; ++k)
                s.f64 (0.01 + 0.03 * (6 * b + k));
        return s;
    }

    // memcpy reads a double at any byte offset; offsets 4, 12 and 20 are not multiples of 8.
    double at (size_t offset) const
    {
        double v;
        std::memcpy (&v, bytes.data () + offset, 8);
        return v;
    }
};

tresult load (VMEQ_Processor& p, const std::vector<char>& bytes)
{
    IPtr<MemoryStream> stream = owned (new MemoryStream ());
    int32 written = 0;
    stream->write (const_cast<char*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
    // Writing leaves the stream position at the end; without rewinding, setState would find no
    // bytes to read.
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    return p.setState (stream);
}

// A failed getState is recorded by EXPECT_EQ but still returns whatever the stream holds.
std::vector<char> save (VMEQ_Processor& p)
{
    IPtr<MemoryStream> stream = owned (new MemoryStream ());
    EXPECT_EQ (p.getState (stream), kResultOk);
    return std::vector<char> (stream->getData (), stream->getData () + stream->getSize ());
}

TEST (State, NewProcessorWritesItsConstructionValues)
{
    ProcessorRef p;
    StateBytes expected;
    // Starting values: Bypass off, Zoom 1/3, Level 0.5, Output 0, then each band's construction
    // values in field order.
    expected.i32 (0).f64 (1.0 / 3.0).f64 (0.5).f64 (0.0);
    for (int b = 0; b < kNumBands; ++b)
        for (int k = 0; k < 6; ++k)
            expected.f64 (VMEQ_Processor::constructionBand (b)[k]);
    const auto bytes = save (*p);
    ASSERT_EQ (bytes.size (), 268u);
    EXPECT_EQ (bytes, expected.bytes);
    // Offset 36 is band 0's Hz field; through Hz = 20 × 2050^x it reads 80 Hz.
    EXPECT_NEAR (20.0 * std::exp (StateBytes {bytes}.at (28 + 8) * std::log (2050.0)), 80.0, 1e-9);
}

TEST (State, RoundTripOfEveryField)
{
    ProcessorRef p, q;
    // Bypass stored as 1, so the loaded and saved records match byte for byte.
    const auto in = StateBytes::distinct (1).bytes;
    ASSERT_EQ (load (*p, in), kResultOk);
    EXPECT_TRUE (p->getBypass ());
    EXPECT_EQ (p->getZoom (), 0.75);
    EXPECT_EQ (p->getLevel (), 0.25);
    EXPECT_EQ (p->getOutput (), 0.6);
    EXPECT_EQ (p->getBandParams (4).order, 0.01 + 0.03 * 29);
    EXPECT_EQ (save (*p), in);
    ASSERT_EQ (load (*q, save (*p)), kResultOk);
    EXPECT_EQ (save (*q), in);
}

TEST (State, BypassFieldReadsOnOnlyAboveZero)
{
    struct Case { int32_t stored; bool on; };
    for (const Case& c : {Case {0, false}, Case {1, true}, Case {2, true}, Case {-1, false},
                          Case {INT32_MIN, false}})
    {
        ProcessorRef p;
        ASSERT_EQ (load (*p, StateBytes::distinct (c.stored).bytes), kResultOk);
        EXPECT_EQ (p->getBypass (), c.on) << c.stored;
        // Any stored value is saved back as exactly 1 or 0; on a little-endian machine byte 0 is
        // the low byte of that int32.
        EXPECT_EQ (save (*p)[0], c.on ? 1 : 0);
    }
}

TEST (State, BadStreamsChangeNothing)
{
    const auto good = StateBytes::distinct (1).bytes;
    struct Case { const char* name; std::vector<char> bytes; };
    // 100 bytes, shorter than a 268-byte record.
    std::vector<char> garbage (100);
    for (size_t i = 0; i < garbage.size (); ++i)
        garbage[i] = static_cast<char> (i * 37 + 11);
    const Case cases[] = {{"empty", {}},
                          {"oneByte", {1}},
                          {"267 bytes", std::vector<char> (good.begin (), good.end () - 1)},
                          {"bypass only", std::vector<char> (good.begin (), good.begin () + 4)},
                          {"garbage", garbage}};
    for (const Case& c : cases)
    {
        ProcessorRef p;
        const auto before = save (*p);
        EXPECT_EQ (load (*p, c.bytes), kResultFalse) << c.name;
        // A failed load leaves the whole record as the processor wrote it before.
        EXPECT_EQ (save (*p), before) << c.name;
    }
    ProcessorRef p;
    EXPECT_EQ (p->setState (nullptr), kInvalidArgument);
    EXPECT_EQ (p->getState (nullptr), kInvalidArgument);
}

TEST (State, LongerStreamReadsTheFirst268Bytes)
{
    ProcessorRef p;
    auto bytes = StateBytes::distinct (0).bytes;
    const auto record = bytes;
    // 32 trailing bytes past the record are ignored, and save writes only the 268-byte record.
    bytes.resize (300, 'x');
    EXPECT_EQ (load (*p, bytes), kResultOk);
    EXPECT_EQ (save (*p), record);
}

// Zoom and Output have no effect on the audio.
TEST (State, ZoomAndOutputDoNotReachTheAudio)
{
    // Level stays 0.6 and the bands come from mixedBandsA; only Zoom and Output vary between the
    // two renders.
    auto render = [] (double zoom, double output) {
        ProcessorRef p;
        prepare (*p, 48000.0, 1, 64, Steinberg::Vst::kSample64);
        StateBytes s;
        s.i32 (0).f64 (zoom).f64 (0.6).f64 (output);
        for (int b = 0; b < kNumBands; ++b)
            for (int k = 0; k < 6; ++k)
                s.f64 (mixedBandsA ().bands[b][k]);
        EXPECT_EQ (load (*p, s.bytes), kResultOk);
        AudioBlock<double> block (1, 64);
        // No parameter changes are given, so the audio depends on the loaded state alone.
        block.setInput (0, testSignal (64, 1, 200.0, 48000.0));
        p->process (block.data);
        return std::vector<double> (block.result (0), block.result (0) + 64);
    };
    const auto a = render (0.0, 0.0), b = render (0.75, 1.0);
    EXPECT_EQ (firstBitMismatch (a.data (), b.data (), 64), -1);
}

struct StoredValueCase
{
    const char* name;
    size_t offset;   ///< of the double in the record
    double stored;
    double kept;     ///< what the processor holds afterwards
};

class StoredValues : public ::testing::TestWithParam<StoredValueCase> {};

// Values that reach a gain or an index are brought into 0..1; NaN anywhere in the audio
// fields becomes the processor's starting value. In, Hz and Q outside 0..1 are limited by the
// band design anyway and are kept as read; Zoom and Output are kept as read but for NaN, which
// would otherwise be saved again and disagree with what the controller shows.
TEST_P (StoredValues, AreClampedWhereTheyWouldDoHarm)
{
    const StoredValueCase& sc = GetParam ();
    ProcessorRef p;
    auto s = StateBytes::distinct (0);
    // One 8-byte field of the distinct record is overwritten in place.
    std::memcpy (s.bytes.data () + sc.offset, &sc.stored, 8);
    ASSERT_EQ (load (*p, s.bytes), kResultOk);
    // The value is read back through save, so the same offset checks header and band fields alike.
    const double held = StateBytes {save (*p)}.at (sc.offset);
    EXPECT_EQ (held, sc.kept) << sc.name;
}

// 28 header bytes, 48 bytes per band and 8 per field, with fields in the order In, Hz, Q, dB,
// Type, Order; for example bandField (2, 3) = 28 + 96 + 24 = 148.
constexpr size_t bandField (int band, int field) { return 28 + 48 * static_cast<size_t> (band) + 8 * static_cast<size_t> (field); }
const double kNaN = std::nan ("");

// Case names become the test names.
INSTANTIATE_TEST_SUITE_P (
    Fields, StoredValues,
    ::testing::Values (
        StoredValueCase {"levelHigh", 12, 5.0, 1.0},
        StoredValueCase {"levelLow", 12, -2.0, 0.0},
        StoredValueCase {"levelNaN", 12, kNaN, 0.5},
        StoredValueCase {"dbHigh", bandField (2, 3), 5.0, 1.0},
        StoredValueCase {"dbNaN", bandField (2, 3), kNaN, 0.5},
        StoredValueCase {"typeNegative", bandField (0, 4), -1.0, 0.0},
        StoredValueCase {"typeNaN", bandField (0, 4), kNaN, 0.0},
        StoredValueCase {"orderHigh", bandField (4, 5), 9.0, 1.0},
        StoredValueCase {"orderNaN", bandField (4, 5), kNaN, 1.0 / 3.0},
        StoredValueCase {"hzNaN", bandField (1, 1), kNaN, VMEQ_Processor::constructionBand (1).hz},
        StoredValueCase {"qNaN", bandField (3, 2), kNaN, VMEQ_Processor::constructionBand (3).q},
        StoredValueCase {"hzHighKept", bandField (1, 1), 1.5, 1.5},
        StoredValueCase {"qLowKept", bandField (3, 2), -0.5, -0.5},
        StoredValueCase {"inKept", bandField (0, 0), 2.0, 2.0},
        StoredValueCase {"zoomKept", 4, 7.0, 7.0},
        StoredValueCase {"outputKept", 20, -3.0, -3.0},
        StoredValueCase {"zoomNaN", 4, kNaN, 1.0 / 3.0},
        StoredValueCase {"outputNaN", 20, kNaN, 0.0}),
    [] (const ::testing::TestParamInfo<StoredValueCase>& info) { return std::string (info.param.name); });

// A stored state full of extreme values still gives finite audio.
TEST (State, ExtremeStoredValuesGiveFiniteAudio)
{
    ProcessorRef p;
    // 32-bit samples, prepared before the state is loaded.
    prepare (*p, 44100.0, 2, 128, Steinberg::Vst::kSample32);
    StateBytes s;
    // Level 1e300, Zoom and Output NaN.
    s.i32 (0).f64 (kNaN).f64 (1e300).f64 (kNaN);
    for (int b = 0; b < kNumBands; ++b)
        s.f64 (1.0).f64 (b % 2 ? kNaN : 1e9).f64 (b % 2 ? -1e9 : kNaN).f64 (b % 2 ? 1e9 : kNaN)
            .f64 (b % 2 ? -7.0 : kNaN).f64 (b % 2 ? kNaN : 1e9);
    ASSERT_EQ (load (*p, s.bytes), kResultOk);
    AudioBlock<float> block (2, 128);
    for (auto& ch : block.in)
        std::fill (ch.begin (), ch.end (), 0.5f);
    p->process (block.data);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 128; ++i)
            ASSERT_TRUE (std::isfinite (block.result (c)[i])) << c << ":" << i;
}

} // namespace
} // namespace tolvane::test

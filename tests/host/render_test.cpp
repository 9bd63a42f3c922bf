/*
 * Tests the offline renderer and its helpers. render() feeds a SignalSource through a
 * PluginInstance block by block into a SoundFileWriter, and each output file is read back with
 * libsndfile to check its length, alignment and sample values. ScratchOutput pairs an OutputFile
 * with a writer opened on that file's descriptor; the writer is closed before the file is
 * committed. Further tests cover rounding and clipping in integer formats, command-line parsing
 * into RenderOptions, and the repeatable TestSignal. When a product bundle is configured, a
 * flat-settings pass through the product is also checked at several sample rates.
 */
#include "render/outputfile.h"
#include "render/renderer.h"
#include "render/renderoptions.h"
#include "render/testsignal.h"
#include "testcasename.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sndfile.h>

using namespace vmeqhost;
using namespace vmeqrender;
namespace fs = std::filesystem;

namespace {

std::string scratchWavPath () { return std::string (VMEQTEST_SCRATCH_DIR) + "/" + currentTestCaseName () + ".wav"; }


/// A source of known frames: frame i of channel c is (c + 1) * (i + 1) / frames.
class RampSource : public SignalSource
{
public:
    RampSource (int channels, int64_t frames) : channelCount (channels), total (frames) {}
    int channels () const override { return channelCount; }
    double sampleRate () const override { return 48000.0; }
    int64_t frames () const override { return total; }
    int64_t read (double* interleaved, int64_t count) override
    {
        // Returns fewer frames than requested near the end, and 0 once position reaches total.
        int64_t n = std::min (count, total - position);
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < channelCount; ++c)
                interleaved[i * channelCount + c] = expected (c, position + i);
        position += n;
        return n;
    }
    std::string describe () const override { return "ramp"; }
    double expected (int channel, int64_t frame) const
    {
        // For example, with 2 channels and 100 frames, channel 1 at frame 99 is 2 * 100 / 100 = 2.
        // Each channel c therefore peaks at c + 1 on the last frame.
        return (channel + 1) * static_cast<double> (frame + 1) / static_cast<double> (total);
    }

private:
    int channelCount;
    int64_t total;
    int64_t position = 0;
};

/// A writer of format on a fresh output file at path; commit() puts the file in place.
struct ScratchOutput
{
    OutputFile file;
    std::unique_ptr<SoundFileWriter> writer;
    bool open (const std::string& path, int format, int channels, std::string& error, int rate = 48000)
    {
        if (!file.create (path, error))
            return false;
        // The writer writes to the descriptor of the file just created, with the chosen format,
        // rate and channel count.
        writer = SoundFileWriter::create (file.descriptor (), path, format, rate, channels, error);
        return writer != nullptr;
    }
    // Short-circuits: the file is committed only if the writer closed without error.
    bool commit (std::string& error) { return writer->close (error) && file.commit (error); }
};

std::vector<double> readWav (const std::string& path, SF_INFO& info)
{
    // Reset first, so a failed open leaves frames and channels at zero, and the callers' size
    // checks then fail.
    info = SF_INFO ();
    SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
    std::vector<double> samples;
    if (!file)
        return samples;
    // Samples are interleaved: frame i of channel c sits at i * channels + c.
    samples.resize (static_cast<size_t> (info.frames * info.channels));
    sf_readf_double (file, samples.data (), info.frames);
    sf_close (file);
    return samples;
}

struct RenderCase
{
    int channels;
    int blockSize;
    int64_t frames;
    bool doublePrecision;
};

class RenderThroughFixture : public ::testing::TestWithParam<RenderCase>
{
};

} // namespace

TEST_P (RenderThroughFixture, OutputLinesUpWithTheInputAndKeepsItsLength)
{
    const auto& c = GetParam ();
    std::string error;
    auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    auto instance = PluginInstance::create (module, HostOptions (), error);
    ASSERT_NE (instance, nullptr) << error;
    Steinberg::Vst::ParamValue gain = 0;
    // Normalized 0.25 gives the fake a gain of 0.5.
    ASSERT_TRUE (instance->setParameterFromText ("Gain", "0.25", gain, error)) << error; // x 0.5
    ProcessConfig config;
    config.channels = c.channels;
    // The renderer is later given the same block size that start configured as the maximum.
    config.maxSamplesPerBlock = c.blockSize;
    config.symbolicSampleSize = c.doublePrecision ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
    ASSERT_TRUE (instance->start (config, error)) << error;

    fs::create_directories (VMEQTEST_SCRATCH_DIR);
    std::string path = scratchWavPath ();
    ScratchOutput output;
    ASSERT_TRUE (output.open (path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.channels, error)) << error;
    RampSource source (c.channels, c.frames);
    RenderReport report;
    ASSERT_TRUE (render (*instance, source, *output.writer, c.blockSize, report, nullptr, error)) << error;
    ASSERT_TRUE (output.commit (error)) << error;

    // The fake reports 5 samples of latency, yet the file must have exactly the input's frame
    // count and frame i must match input frame i, so render has to compensate for the latency.
    EXPECT_EQ (report.latency, 5u);
    EXPECT_EQ (report.frames, c.frames);
    SF_INFO info;
    auto samples = readWav (path, info);
    ASSERT_EQ (info.frames, c.frames);
    ASSERT_EQ (info.channels, c.channels);
    for (int64_t i = 0; i < c.frames; ++i)
        for (int ch = 0; ch < c.channels; ++ch)
            ASSERT_FLOAT_EQ (static_cast<float> (samples[static_cast<size_t> (i * c.channels + ch)]),
                             static_cast<float> (0.5 * source.expected (ch, i)))
                << "frame " << i << " channel " << ch;
    EXPECT_NEAR (report.output.peak, 0.5 * report.input.peak, 1e-6);
    // Following the ramp formula, the last frame of the last channel is channels * total / total,
    // so the input peak equals the channel count.
    EXPECT_DOUBLE_EQ (report.input.peak, c.channels);
}

// Mono and stereo, both sample sizes, and blocks from 3 to 4096 samples are covered.
INSTANTIATE_TEST_SUITE_P (Cases, RenderThroughFixture,
                          ::testing::Values (RenderCase {2, 512, 10000, false}, RenderCase {1, 64, 1000, true},
                                             RenderCase {2, 3, 100, false} /* blocks shorter than the latency */,
                                             RenderCase {2, 4096, 4, false} /* signal shorter than the latency */));

// Integer formats: each sample goes to the nearest step of 2^-(bits-1), limited to full scale
// and counted when limited; NaN becomes silence. Read back unnormalized, left-aligned in 32 bits.
TEST (RenderIntegerOutput, RoundsToTheNearestStepAndCountsClips)
{
    struct Case
    {
        int format;
        int bits;
    };
    for (const Case& c : {Case {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8}, Case {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
                          Case {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24}, Case {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16}})
    {
        SCOPED_TRACE (c.format);
        // One integer step is 2^(1 - bits), for example 1/32768 at 16 bits.
        const double step = std::ldexp (1.0, 1 - c.bits);
        // Just below and above half a step, either sign; full scale both ways; beyond it; NaN.
        const std::vector<double> samples {0.49 * step, 0.51 * step, -0.49 * step, -0.51 * step, 2.51 * step,
                                           -1.0,        1.0,         1.5,          -1.5,         std::nan ("")};
        // Working it through: 0.49 and 0.51 of a step round to 0 and 1, and 2.51 rounds to 3. -1.0
        // maps to -2^(bits-1) without clipping, while +1.0 and 1.5 clip to 2^(bits-1) - 1, which
        // is 32767 at 16 bits.
        const std::vector<double> expected {0, 1, 0, -1, 3, -std::ldexp (1.0, c.bits - 1), std::ldexp (1.0, c.bits - 1) - 1,
                                            std::ldexp (1.0, c.bits - 1) - 1, -std::ldexp (1.0, c.bits - 1), 0};
        fs::create_directories (VMEQTEST_SCRATCH_DIR);
        // The format number is appended, so each case writes its own file.
        std::string path = scratchWavPath () + std::to_string (c.format);
        ScratchOutput output;
        std::string error;
        ASSERT_TRUE (output.open (path, c.format, 1, error)) << error;
        ASSERT_TRUE (output.writer->write (samples.data (), static_cast<int64_t> (samples.size ()), error)) << error;
        EXPECT_EQ (output.writer->clippedSamples (), 3) << "+1.0, +1.5 and -1.5";
        ASSERT_TRUE (output.commit (error)) << error;

        SF_INFO info {};
        SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
        ASSERT_NE (file, nullptr);
        // sf_readf_int returns each sample left-aligned in 32 bits, so dividing by 2^(32 - bits)
        // gives back the integer code; at 8 bits, a code of 1 reads as 2^24.
        std::vector<int> read (samples.size ());
        ASSERT_EQ (sf_readf_int (file, read.data (), static_cast<sf_count_t> (read.size ())),
                   static_cast<sf_count_t> (read.size ()));
        sf_close (file);
        for (size_t i = 0; i < read.size (); ++i)
            EXPECT_EQ (read[i] / std::ldexp (1.0, 32 - c.bits), expected[i]) << "sample " << samples[i] / step << " steps";
    }
}

TEST (RenderCommandLine, ReadsFilesAndSettings)
{
    const char* argv[] = {"velmora-render", "--set", "Band1_dB=6", "--set", "Level=-3", "--block", "256",
                          "--double", "in.wav", "out.wav"};
    RenderOptions options;
    std::string error;
    // The third argument is the bundle used when no --bundle option is given, as the expected
    // bundlePath shows.
    ASSERT_TRUE (parseCommandLine (10, argv, "/default.vst3", options, error)) << error;
    EXPECT_EQ (options.bundlePath, "/default.vst3");
    EXPECT_EQ (options.inputPath, "in.wav");
    EXPECT_EQ (options.outputPath, "out.wav");
    ASSERT_EQ (options.settings.size (), 2u);
    // Settings keep their command-line order, and each is split into name and value at the '='.
    EXPECT_EQ (options.settings[1], std::make_pair (std::string ("Level"), std::string ("-3")));
    EXPECT_EQ (options.blockSize, 256);
    EXPECT_TRUE (options.doublePrecision);
}

TEST (RenderCommandLine, RefusesMalformedInput)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* message;
    };
    // Each case must produce its exact message. The last one checks that an option at the end,
    // with no value after it, is caught.
    for (const Case& c : {Case {{}, "no output file given"},
                          Case {{"a.wav", "b.wav", "c.wav"}, "too many files given"},
                          Case {{"--set", "Band1_dB", "o.wav"}, "--set takes NAME=VALUE, not \"Band1_dB\""},
                          Case {{"--set", "=6", "o.wav"}, "--set takes NAME=VALUE, not \"=6\""},
                          Case {{"--block", "0", "o.wav"}, "--block takes a whole number from 1 to 65536, not \"0\""},
                          Case {{"--block", "12.5", "o.wav"}, "--block takes a whole number from 1 to 65536, not \"12.5\""},
                          Case {{"--rate", "fast", "o.wav"}, "--rate takes a rate from 1000 to 1536000 Hz, not \"fast\""},
                          Case {{"--seconds", "-1", "o.wav"}, "--seconds takes a length above 0 and up to 86400, not \"-1\""},
                          Case {{"--channels", "0", "o.wav"}, "--channels takes a whole number from 1 to 64, not \"0\""},
                          Case {{"--bogus", "o.wav"}, "unknown option --bogus"},
                          Case {{"o.wav", "--block"}, "--block needs a value"}})
    {
        // The program name is put in front as argv[0], as a real command line has it.
        std::vector<const char*> argv {"velmora-render"};
        argv.insert (argv.end (), c.args.begin (), c.args.end ());
        RenderOptions options;
        std::string error;
        EXPECT_FALSE (parseCommandLine (static_cast<int> (argv.size ()), argv.data (), "/b.vst3", options, error))
            << c.message;
        EXPECT_EQ (error, c.message);
    }
    const char* noBundle[] = {"velmora-render", "o.wav"};
    RenderOptions options;
    std::string error;
    // An empty default bundle, with no --bundle option given, is refused.
    EXPECT_FALSE (parseCommandLine (2, noBundle, "", options, error));
    EXPECT_EQ (error, "no plug-in bundle: give --bundle PATH");
}

TEST (RenderTestSignal, IsRepeatableAndBelowFullScale)
{
    // Two generators with the same rate, channel count and length; 2 seconds at 44100 Hz is 88200
    // frames.
    TestSignal first (44100.0, 2, 2.0), second (44100.0, 2, 2.0);
    ASSERT_EQ (first.frames (), 88200);
    std::vector<double> a (88200 * 2), b (88200 * 2);
    EXPECT_EQ (first.read (a.data (), 100000), 88200) << "stops at its length";
    second.read (b.data (), 88200);
    // The second generator produces identical samples, so the signal is the same on every run.
    EXPECT_EQ (a, b);
    double peak = 0;
    for (double sample : a)
        peak = std::max (peak, std::fabs (sample));
    EXPECT_LE (peak, 0.55);
    EXPECT_GT (peak, 0.45);
    EXPECT_NE (a[0], a[1]) << "noise differs between channels";
}

#ifdef VMEQTEST_PRODUCT_BUNDLE
namespace {

/// Three sines well inside the decimator's passband: 100 Hz, 1 kHz and 5 kHz at -12 dBFS each.
class SineSource : public SignalSource
{
public:
    SineSource (double rate, int64_t frames) : rate (rate), total (frames) {}
    int channels () const override { return 2; }
    double sampleRate () const override { return rate; }
    int64_t frames () const override { return total; }
    int64_t read (double* interleaved, int64_t count) override
    {
        int64_t n = std::min (count, total - position);
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                interleaved[i * 2 + c] = at (position + i, c);
        position += n;
        return n;
    }
    std::string describe () const override { return "sines"; }
    double at (int64_t frame, int channel) const
    {
        double t = static_cast<double> (frame) / rate;
        double sum = 0;
        for (double hz : {100.0, 1000.0, 5000.0})
            sum += 0.25 * std::sin (6.283185307179586 * hz * t + channel);
        return sum;
    }

private:
    double rate;
    int64_t total;
    int64_t position = 0;
};

// Each parameter pairs a sample rate with the latency the product must report at that rate.
class RenderThroughProduct : public ::testing::TestWithParam<std::pair<double, unsigned>>
{
};

} // namespace

// With every band at 0 dB the product is transparent apart from its latency: an output that is off
// by one sample, or not compensated, differs from the input by far more than the FIR's ripple.
TEST_P (RenderThroughProduct, FlatSettingsGiveTheInputBackAligned)
{
    const auto [rate, latency] = GetParam ();
    std::string error;
    auto module = Module::load (VMEQTEST_PRODUCT_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    auto instance = PluginInstance::create (module, HostOptions (), error);
    ASSERT_NE (instance, nullptr) << error;
    ProcessConfig config;
    config.sampleRate = rate;
    config.maxSamplesPerBlock = 256;
    ASSERT_TRUE (instance->start (config, error)) << error;
    EXPECT_EQ (instance->latencySamples (), latency);

    fs::create_directories (VMEQTEST_SCRATCH_DIR);
    std::string path = scratchWavPath ();
    ScratchOutput output;
    ASSERT_TRUE (output.open (path, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, error, static_cast<int> (rate))) << error;
    // Half a second of audio at the configured rate.
    SineSource source (rate, static_cast<int64_t> (rate / 2));
    RenderReport report;
    ASSERT_TRUE (render (*instance, source, *output.writer, 256, report, nullptr, error)) << error;
    ASSERT_TRUE (output.commit (error)) << error;

    SF_INFO info;
    auto samples = readWav (path, info);
    // Despite the reported latency, the file must keep the source's length.
    ASSERT_EQ (info.frames, source.frames ());
    // Skip the first 1000 frames: the filters start from silence.
    double errorSquares = 0, signalSquares = 0;
    for (int64_t i = 1000; i < info.frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            double expected = source.at (i, c);
            double difference = samples[static_cast<size_t> (i * 2 + c)] - expected;
            errorSquares += difference * difference;
            signalSquares += expected * expected;
        }
    // The error energy over the signal energy, in dB, must be below -40, meaning the error power
    // is under one ten-thousandth of the signal power.
    EXPECT_LT (10.0 * std::log10 (errorSquares / signalSquares), -40.0);
}

INSTANTIATE_TEST_SUITE_P (Rates, RenderThroughProduct,
                          ::testing::Values (std::make_pair (44100.0, 17u), std::make_pair (48000.0, 17u),
                                             std::make_pair (96000.0, 0u)));
#endif

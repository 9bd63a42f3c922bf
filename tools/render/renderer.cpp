/*
 * Runs one render. render checks that the instance is active and set up for this block size and
 * channel count, then picks float or double samples from the instance's configuration and runs
 * renderAs. Each loop pass reads a block of interleaved frames and records input levels. It then
 * splits the frames into the plug-in's per-channel buffers and processes them. It drops the
 * start-up latency frames, interleaves the remaining output, records output levels and writes it.
 * LevelStats accumulates peak and sum of squares; decibelText turns a linear level into text.
 */
#include "render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqrender {

void LevelStats::add (double sample)
{
    // Keeping non-finite samples out means a single NaN cannot turn the peak and RMS into NaN.
    if (!std::isfinite (sample))
    {
        ++nonFinite;
        return;
    }
    peak = std::max (peak, std::fabs (sample));
    sumSquares += sample * sample;
    ++samples;
}

// With no finite samples the RMS is 0, which decibelText shows as -inf.
double LevelStats::rms () const { return samples ? std::sqrt (sumSquares / static_cast<double> (samples)) : 0.0; }

std::string decibelText (double linear)
{
    // Written as !(x > 0) so zero, negative values and NaN all give -inf.
    if (!(linear > 0.0))
        return "-inf dBFS";
    char text[32];
    // Example: 0.5 gives 20 * log10 (0.5) = -6.02 dBFS.
    std::snprintf (text, sizeof text, "%.2f dBFS", 20.0 * std::log10 (linear));
    return text;
}

namespace {

template <typename Sample>
bool renderAs (vmeqhost::PluginInstance& instance, SignalSource& source, SoundFileWriter& writer, int blockSize,
               RenderReport& report, const ProgressCallback& progress, std::string& error,
               const std::atomic<bool>* stop)
{
    const int channels = source.channels ();
    const int64_t total = source.frames ();
    const int64_t latency = instance.latencySamples ();
    vmeqhost::AudioBuffers<Sample> buffers (channels, blockSize);
    // Interleaved: frame i of channel c sits at i * channels + c.
    std::vector<double> in (static_cast<size_t> (blockSize) * channels);
    std::vector<double> out (static_cast<size_t> (blockSize) * channels);

    report = RenderReport ();
    report.latency = static_cast<uint32> (latency);
    int64_t fed = 0;      // frames given to the plug-in, padding included
    int64_t written = 0;  // frames written to the file
    bool sourceDone = false;
    auto lastProgress = std::chrono::steady_clock::now ();
    std::chrono::steady_clock::duration processTime {};

    // The loop ends on frames written, not fed, since latency padding makes fed run past total.
    while (written < total)
    {
        if (stop && stop->load ())
        {
            error = interruptedText ();
            return false;
        }
        // total + latency - fed is what is still to feed, padding included. Example: total 1000,
        // latency 64, blockSize 512 gives blocks of 512, 512 and 40 frames, 1064 fed.
        const int n = static_cast<int> (std::min<int64_t> (blockSize, total + latency - fed));
        // After the first short read the source is not asked again.
        int64_t got = sourceDone ? 0 : source.read (in.data (), n);
        if (got < n)
        {
            // A file may hold fewer frames than its header says; the rest is silence.
            sourceDone = true;
            // Zeroing the tail covers both a short file and the latency padding after the signal.
            std::fill (in.begin () + got * channels, in.begin () + static_cast<int64_t> (n) * channels, 0.0);
        }
        // Input levels cover only frames actually read, never the padding.
        for (int64_t i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                report.input.add (in[static_cast<size_t> (i * channels + c)]);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffers.input (c)[i] = static_cast<Sample> (in[static_cast<size_t> (i * channels + c)]);

        auto start = std::chrono::steady_clock::now ();
        // Only the process call is timed, so file reading and writing stay out of the realtime
        // factor.
        tresult result = instance.process (buffers, n);
        processTime += std::chrono::steady_clock::now () - start;
        if (result != kResultOk)
        {
            error = "the plug-in failed to process the audio at frame " + std::to_string (fed);
            return false;
        }

        // Frames before `latency` are the plug-in's start-up delay, not part of the signal.
        int first = static_cast<int> (std::clamp<int64_t> (latency - fed, 0, n));
        int keep = static_cast<int> (std::min<int64_t> (n - first, total - written));
        for (int i = 0; i < keep; ++i)
            for (int c = 0; c < channels; ++c)
            {
                double sample = static_cast<double> (buffers.output (c)[first + i]);
                out[static_cast<size_t> (i * channels + c)] = sample;
                report.output.add (sample);
            }
        if (!writer.write (out.data (), keep, error))
            return false;
        fed += n;
        written += keep;

        auto now = std::chrono::steady_clock::now ();
        // Progress is reported at most every 250 ms, so the final count may never be reported.
        if (progress && now - lastProgress > std::chrono::milliseconds (250))
        {
            progress (written, total);
            lastProgress = now;
        }
    }
    report.frames = written;
    report.processSeconds = std::chrono::duration<double> (processTime).count ();
    // Based on frames fed, so the latency padding counts as processed audio.
    report.audioSeconds = static_cast<double> (fed) / source.sampleRate ();
    return true;
}

} // namespace

bool render (vmeqhost::PluginInstance& instance, SignalSource& source, SoundFileWriter& writer, int blockSize,
             RenderReport& report, const ProgressCallback& progress, std::string& error,
             const std::atomic<bool>* stop)
{
    error.clear ();
    // The buffers are sized by blockSize and the source's channels, so both must match the
    // configuration the instance was started with.
    if (!instance.isActive () || blockSize < 1 || blockSize > instance.config ().maxSamplesPerBlock ||
        source.channels () != instance.config ().channels)
    {
        error = "the plug-in is not started for this signal";
        return false;
    }
    // Any symbolic size other than 64-bit renders with float samples.
    return instance.config ().symbolicSampleSize == kSample64
               ? renderAs<double> (instance, source, writer, blockSize, report, progress, error, stop)
               : renderAs<float> (instance, source, writer, blockSize, report, progress, error, stop);
}

} // namespace vmeqrender

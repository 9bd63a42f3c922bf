// velmora-render: renders a sound file (or a built-in test signal) through the Velmora EQ bundle,
// loaded the way a host loads it, and reports latency, levels and speed.

#include "render/outputfile.h"
#include "render/outputformat.h"
#include "render/parameterlist.h"
#include "cli/parametervalue.h"
#include "render/renderer.h"
#include "render/renderoptions.h"
#include "render/testsignal.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>

#ifndef VMEQ_DEFAULT_BUNDLE
// Empty unless the build defines it; parseCommandLine gets it as the default bundle.
#define VMEQ_DEFAULT_BUNDLE ""
#endif

using namespace vmeqrender;
using namespace vmeqtools;

namespace {

// Set by SIGINT, SIGTERM and SIGHUP; the render stops before its next block and the temporary
// output is removed. Lock-free, so the handler may store to it.
std::atomic<bool> stopRequested {false};
// The signal handler stores to this flag, which is only defined behaviour for a lock-free atomic.
static_assert (std::atomic<bool>::is_always_lock_free);

void onStopSignal (int) { stopRequested.store (true); }

// sa_flags stays zero; each of the three signals then only sets the flag, and render checks it
// before each block.
void catchStopSignals ()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset (&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction (signal, &action, nullptr);
}

int fail (const std::string& message, int code = exitFailure)
{
    std::fprintf (stderr, "velmora-render: %s\n", message.c_str ());
    // Only a command-line error also prints the usage line.
    if (code == exitUsage)
        std::fprintf (stderr, "%s", usageLine ().c_str ());
    return code;
}

void warn (const std::string& message) { std::fprintf (stderr, "velmora-render: warning: %s\n", message.c_str ()); }

// Null with error when either the module or the instance fails; a null instance becomes a null
// shared pointer.
std::shared_ptr<vmeqhost::PluginInstance> loadPlugin (const std::string& bundle, std::string& error)
{
    auto module = vmeqhost::Module::load (bundle, error);
    if (!module)
        return nullptr;
    auto instance = vmeqhost::PluginInstance::create (module, vmeqhost::HostOptions (), error);
    return std::shared_ptr<vmeqhost::PluginInstance> (std::move (instance));
}

std::string plural (int64_t count, const char* one, const char* many)
{
    return std::to_string (count) + " " + (count == 1 ? one : many);
}

// "1 input sample is not a finite number", "3 input samples are not finite numbers"
std::string notFinite (int64_t count, const char* where)
{
    return std::to_string (count) + " " + where +
           (count == 1 ? " sample is not a finite number" : " samples are not finite numbers");
}

std::string channelText (int channels) { return plural (channels, "channel", "channels"); }

} // namespace

int main (int argc, char** argv)
{
    const std::string defaultBundle = VMEQ_DEFAULT_BUNDLE;
    RenderOptions options;
    std::string error;
    if (!parseCommandLine (argc, argv, defaultBundle, options, error))
        return fail (error, exitUsage);

    if (options.help)
    {
        std::printf ("%s", usageText (defaultBundle).c_str ());
        // With a bundle path set, help also loads the plug-in to list its parameters, and a failed
        // load there is a failure, not a usage error.
        if (options.bundlePath.empty ())
            return exitOk;
        auto plugin = loadPlugin (options.bundlePath, error);
        if (!plugin)
            return fail ("cannot list the parameters: " + error);
        std::printf ("\n%s", parameterList (*plugin).c_str ());
        return exitOk;
    }

    // Checked before any input is opened, so a bad output path is reported as a command-line
    // error.
    if (!checkOutputPath (options.outputPath, options.inputPath, error))
        return fail (error, exitUsage);

    std::unique_ptr<SignalSource> source;
    int inputFormat = 0;
    if (options.inputPath.empty ())
        source = std::make_unique<TestSignal> (options.sampleRate, options.channels, options.seconds);
    else
    {
        auto file = SoundFileSource::open (options.inputPath, error);
        if (!file)
            return fail (error);
        // For the test signal inputFormat stays 0, and outputFormatFor chooses the format from the
        // container, rate and channels; 0 back means no format fits.
        inputFormat = file->format ();
        source = std::move (file);
    }
    const std::string signalName = options.inputPath.empty () ? "the test signal" : "'" + options.inputPath + "'";
    // The file's rate is rounded for the writer and messages, e.g. 44100.0 gives 44100.
    const int rate = static_cast<int> (std::lround (source->sampleRate ()));
    const int outputFormat = outputFormatFor (options.outputContainer, inputFormat, rate, source->channels (), error);
    if (!outputFormat)
        return fail (error + " (" + signalName + ")");

    auto plugin = loadPlugin (options.bundlePath, error);
    if (!plugin)
        return fail (error);
    // Settings go in before start; one that cannot be read ends the run as a usage error, and one
    // that was limited only warns.
    for (const auto& [title, text] : options.settings)
    {
        ParameterShape shape;
        ParameterReading reading;
        if (!setParameterFromUserText (*plugin, title, text, shape, reading, error))
            return fail (error, exitUsage);
        if (!reading.limited.empty ())
            warn (reading.limited);
        // The value is printed as the plug-in formats it, with the unit added only for parameters
        // without a list of entries.
        if (!options.quiet)
            std::printf ("set:      %s = %s\n", shape.title.c_str (),
                         (plugin->parameterText (shape.id, reading.normalized) +
                          (shape.entries.empty () && !shape.unit.empty () ? " " + shape.unit : ""))
                             .c_str ());
    }

    vmeqhost::ProcessConfig config;
    config.sampleRate = source->sampleRate ();
    config.maxSamplesPerBlock = options.blockSize;
    config.symbolicSampleSize = options.doublePrecision ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
    config.processMode = Steinberg::Vst::kOffline;
    config.channels = source->channels ();
    // One bit per channel: 4 channels give (1 << 4) - 1 = 15. Mono, stereo and 64 or more keep the
    // config's default arrangement.
    if (config.channels > 2 && config.channels < 64)
        config.arrangement = (Steinberg::Vst::SpeakerArrangement (1) << config.channels) - 1;
    if (!plugin->start (config, error))
    {
        // More than two channels is taken as the reason start refused.
        if (config.channels > 2)
            return fail ("the plug-in takes 1 or 2 channels; " + signalName + " has " + std::to_string (config.channels));
        return fail ("the plug-in cannot process " + channelText (config.channels) + " at " + std::to_string (rate) +
                     " Hz (" + signalName + ")");
    }

    // From here on an interruption removes the temporary output instead of ending the process.
    catchStopSignals ();
    OutputFile output;
    if (!output.create (options.outputPath, error))
        return fail (error);
    auto writer = SoundFileWriter::create (output.descriptor (), options.outputPath, outputFormat, rate,
                                           source->channels (), error);
    if (!writer)
        return fail (error);

    // Progress shows only for more than 30 s of audio, e.g. over 1440000 frames at 48000 Hz.
    const bool showProgress = !options.quiet && source->frames () > static_cast<int64_t> (30 * source->sampleRate ());
    ProgressCallback progress;
    if (showProgress)
        progress = [&] (int64_t done, int64_t total) {
            // Integer percent: 100 * done / total, so 1 of 3 blocks shows 33%.
            std::fprintf (stderr, "\rrendering: %3d%% (%.1f of %.1f s)", static_cast<int> (100 * done / total),
                          done / source->sampleRate (), total / source->sampleRate ());
            std::fflush (stderr);
        };

    RenderReport report;
    bool rendered = render (*plugin, *source, *writer, options.blockSize, report, progress, error, &stopRequested);
    if (showProgress)
        std::fprintf (stderr, "\r%60s\r", "");
    std::string closeError;
    // The writer is closed and the plug-in stopped whether or not the render succeeded, so the
    // file is complete before commit.
    bool closed = writer->close (closeError);
    std::string stopError;
    plugin->stop (stopError);
    const std::string untouched = output.replacesExisting () ? "; '" + options.outputPath + "' is left as it was"
                                                             : "; nothing was written";
    // commit runs only after a good render and close, and puts its own error in closeError; a
    // failed render reports the render's error, anything later reports closeError.
    if (!rendered || !closed || !output.commit (closeError))
    {
        output.discard ();
        return fail ((rendered ? closeError : error) + untouched);
    }

    if (!options.quiet)
    {
        // Seconds are taken from the frames the report counted, not from the source's stated
        // length.
        double seconds = report.frames / source->sampleRate ();
        std::printf ("bundle:   %s\n", options.bundlePath.c_str ());
        std::printf ("input:    %s, %.0f Hz, %d ch, %.2f s\n", source->describe ().c_str (), source->sampleRate (),
                     source->channels (), seconds);
        std::printf ("output:   %s (%s; %d-bit processing)%s\n", options.outputPath.c_str (),
                     formatName (outputFormat).c_str (), options.doublePrecision ? 64 : 32,
                     output.replacesExisting () ? ", replaced the file that was there" : "");
        std::printf ("latency:  %u samples (%.3f ms), compensated\n", report.latency,
                     1000.0 * report.latency / source->sampleRate ());
        std::printf ("level in:  peak %s, RMS %s\n", decibelText (report.input.peak).c_str (),
                     decibelText (report.input.rms ()).c_str ());
        std::printf ("level out: peak %s, RMS %s\n", decibelText (report.output.peak).c_str (),
                     decibelText (report.output.rms ()).c_str ());
        std::printf ("speed:    %.1f x realtime (%.3f s in process for %.2f s of audio, block %d)\n",
                     report.realtimeFactor (), report.processSeconds, report.audioSeconds, options.blockSize);
    }
    if (report.input.nonFinite)
        warn (notFinite (report.input.nonFinite, "input") +
              " (NaN or infinite); the plug-in gets the input as it is, and the input levels are over the finite "
              "samples");
    if (report.output.nonFinite)
        warn (notFinite (report.output.nonFinite, "output") +
              (writer->integerBits () ? std::string (", written as silence") : std::string ()) +
              "; the output levels are over the finite samples");
    if (writer->clippedSamples ())
        warn ("the output clips: " + plural (writer->clippedSamples (), "sample", "samples") + " beyond full scale (peak " +
              decibelText (report.output.peak) + ") were limited to it; lower Level or a band gain");
    return exitOk;
}

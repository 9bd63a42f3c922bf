// velmora-render: renders a WAV file (or a built-in test signal) through the Velmora EQ bundle,
// loaded the way a host loads it, and reports latency, levels and speed.

#include "render/parameterlist.h"
#include "render/renderer.h"
#include "render/renderoptions.h"
#include "render/testsignal.h"

#include <cmath>
#include <cstdio>

#ifndef VMEQ_DEFAULT_BUNDLE
#define VMEQ_DEFAULT_BUNDLE ""
#endif

using namespace vmeqrender;

namespace {

constexpr int usageFailure = 2;
constexpr int renderFailure = 1;

int fail (const std::string& message, int code = renderFailure)
{
    std::fprintf (stderr, "velmora-render: %s\n", message.c_str ());
    return code;
}

std::shared_ptr<vmeqhost::PluginInstance> loadPlugin (const std::string& bundle, std::string& error)
{
    auto module = vmeqhost::Module::load (bundle, error);
    if (!module)
        return nullptr;
    auto instance = vmeqhost::PluginInstance::create (module, vmeqhost::HostOptions (), error);
    return std::shared_ptr<vmeqhost::PluginInstance> (std::move (instance));
}

} // namespace

int main (int argc, char** argv)
{
    const std::string defaultBundle = VMEQ_DEFAULT_BUNDLE;
    RenderOptions options;
    std::string error;
    if (!parseCommandLine (argc, argv, defaultBundle, options, error))
    {
        std::fprintf (stderr, "%s", usageText (defaultBundle).c_str ());
        return fail (error, usageFailure);
    }

    if (options.help)
    {
        std::printf ("%s", usageText (defaultBundle).c_str ());
        if (options.bundlePath.empty ())
            return 0;
        auto plugin = loadPlugin (options.bundlePath, error);
        if (!plugin)
            return fail ("cannot list the parameters: " + error);
        std::printf ("\n%s", parameterList (*plugin).c_str ());
        return 0;
    }

    std::unique_ptr<SignalSource> source;
    int outputFormat = 0;
    if (options.inputPath.empty ())
        source = std::make_unique<TestSignal> (options.sampleRate, options.channels, options.seconds);
    else
    {
        auto file = SoundFileSource::open (options.inputPath, error);
        if (!file)
            return fail (error);
        outputFormat = file->format ();
        source = std::move (file);
    }

    auto plugin = loadPlugin (options.bundlePath, error);
    if (!plugin)
        return fail (error);
    for (const auto& [title, text] : options.settings)
    {
        Steinberg::Vst::ParamValue normalized = 0;
        if (!plugin->setParameterFromText (title, text, normalized, error))
            return fail (error, usageFailure);
        Steinberg::Vst::ParamID id = 0;
        plugin->findParameter (title, id);
        // The controller's own text shows what it made of the value (it may clamp to the range).
        if (!options.quiet)
            std::printf ("set:      %s = %s -> %s (normalized %.6g)\n", title.c_str (), text.c_str (),
                         plugin->parameterText (id, normalized).c_str (), normalized);
    }

    vmeqhost::ProcessConfig config;
    config.sampleRate = source->sampleRate ();
    config.maxSamplesPerBlock = options.blockSize;
    config.symbolicSampleSize = options.doublePrecision ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
    config.processMode = Steinberg::Vst::kOffline;
    config.channels = source->channels ();
    if (config.channels > 2 && config.channels < 64)
        config.arrangement = (Steinberg::Vst::SpeakerArrangement (1) << config.channels) - 1;
    if (!plugin->start (config, error))
    {
        char what[96];
        std::snprintf (what, sizeof what, "the plug-in does not take %d channel%s at %.0f Hz: ", config.channels,
                       config.channels == 1 ? "" : "s", config.sampleRate);
        return fail (what + error);
    }

    auto writer = WavWriter::create (options.outputPath, static_cast<int> (std::lround (source->sampleRate ())),
                                     source->channels (), outputFormat, error);
    if (!writer)
        return fail (error);

    const bool showProgress = !options.quiet && source->frames () > static_cast<int64_t> (30 * source->sampleRate ());
    ProgressCallback progress;
    if (showProgress)
        progress = [&] (int64_t done, int64_t total) {
            std::fprintf (stderr, "\rrendering: %3d%% (%.1f of %.1f s)", static_cast<int> (100 * done / total),
                          done / source->sampleRate (), total / source->sampleRate ());
            std::fflush (stderr);
        };

    RenderReport report;
    bool rendered = render (*plugin, *source, *writer, options.blockSize, report, progress, error);
    if (showProgress)
        std::fprintf (stderr, "\r%60s\r", "");
    std::string closeError;
    bool closed = writer->close (closeError);
    std::string stopError;
    plugin->stop (stopError);
    if (!rendered)
        return fail (error);
    if (!closed)
        return fail (closeError);

    if (!options.quiet)
    {
        double seconds = report.frames / source->sampleRate ();
        std::printf ("bundle:   %s\n", options.bundlePath.c_str ());
        std::printf ("input:    %s, %.0f Hz, %d ch, %.2f s\n", source->describe ().c_str (), source->sampleRate (),
                     source->channels (), seconds);
        std::printf ("output:   %s (%s, %d-bit processing)\n", options.outputPath.c_str (),
                     outputFormat ? "input's sample format" : "32-bit float", options.doublePrecision ? 64 : 32);
        std::printf ("latency:  %u samples (%.3f ms), compensated\n", report.latency,
                     1000.0 * report.latency / source->sampleRate ());
        std::printf ("level in:  peak %s, RMS %s\n", decibelText (report.input.peak).c_str (),
                     decibelText (report.input.rms ()).c_str ());
        std::printf ("level out: peak %s, RMS %s\n", decibelText (report.output.peak).c_str (),
                     decibelText (report.output.rms ()).c_str ());
        std::printf ("speed:    %.1f x realtime (%.3f s in process for %.2f s of audio, block %d)\n",
                     report.realtimeFactor (), report.processSeconds, report.audioSeconds, options.blockSize);
    }
    return 0;
}

// The open editor's cost on the host's UI thread. The built bundle runs in this test host (whose
// run loop fires every timer at its full rate, the 1 ms data-exchange timer included), its editor
// open in an X window (DISPLAY; run it under xvfb-run), while a test signal goes through the
// processor in real time, one 1024-sample block per 21.3 ms at 48 kHz, so that every block
// brings the editor a display block. Prints, per zoom:
// - the UI thread's CPU time per second (without the processor's own time) and that as a share
//   of one core;
// - the editor's frames: the calls into the plug-in that drew (those over kDrawingCallNs; the
//   others, which pass a display block on or handle an event, take some tens of microseconds),
//   per second, mean and longest, and how many took longer than 4 ms; and every call into the
//   plug-in per second, the time spent in them (the rest of the UI thread's time is the host's
//   own run loop) and the longest (how long the host's UI thread was held at once).
//
//   editor_bench [--seconds S] [--zoom PERCENT]...   (default: 5 s at 100 % and 150 %)

#include "editorwindow.h"
#include "musicsignal.h"

#include "host/plugininstance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// A call into the plug-in that takes longer drew a frame.
constexpr long long kDrawingCallNs = 500000;
/// The longest a frame should hold the host's UI thread.
constexpr long long kFrameBudgetNs = 4000000;

/// CPU time of the calling thread, ns.
long long threadCpuNs ()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long> (t.tv_sec) * 1000000000ll + t.tv_nsec;
}

struct Calls
{
    long count = 0;
    long long totalNs = 0;
    long long longestNs = 0;
};

struct Figures
{
    double seconds = 0.;
    long long uiCpuNs = 0;
    Calls frames;  ///< the calls that drew
    long framesOverBudget = 0; ///< frames longer than kFrameBudgetNs
    Calls all;     ///< every call into the plug-in
};

bool run (const std::string& bundle, int zoomPercent, double seconds, Figures& figures, std::string& error)
{
    auto module = vmeqhost::Module::load (bundle, error);
    if (!module)
        return false;
    auto instance = vmeqhost::PluginInstance::create (module, vmeqhost::HostOptions (), error);
    if (!instance)
        return false;
    vmeqhost::ProcessConfig config;
    if (!instance->start (config, error))
        return false;
    auto window = vmeqeditor::EditorWindow::open (*instance, error);
    if (!window)
        return false;
    Steinberg::Vst::ParamValue normalized = 0.;
    if (!instance->setParameterFromText ("Zoom", std::to_string (zoomPercent) + "%", normalized, error))
        return false;

    vmeqeditor::MusicSignal signal (config.sampleRate);
    vmeqhost::AudioBuffers<float> buffers (config.channels, config.maxSamplesPerBlock);
    const auto block = std::chrono::duration_cast<Clock::duration> (
        std::chrono::duration<double> (config.maxSamplesPerBlock / config.sampleRate));
    auto processBlock = [&] {
        for (Steinberg::int32 i = 0; i < config.maxSamplesPerBlock; ++i)
        {
            const float s = signal.next ();
            for (Steinberg::int32 c = 0; c < config.channels; ++c)
                buffers.input (c)[i] = s;
        }
        instance->process (buffers, config.maxSamplesPerBlock);
    };

    // Settle: the zoom's resize and the first frames are not counted.
    auto next = Clock::now ();
    for (int i = 0; i < 25; ++i, next += block)
    {
        processBlock ();
        while (Clock::now () < next + block)
            window->pump (1);
    }

    auto add = [] (Calls& calls, long long ns) {
        ++calls.count;
        calls.totalNs += ns;
        calls.longestNs = std::max (calls.longestNs, ns);
    };
    instance->runLoop ().setCallObserver ([&] (const void*, long long, std::chrono::nanoseconds took) {
        add (figures.all, took.count ());
        if (took.count () > kDrawingCallNs)
            add (figures.frames, took.count ());
        if (took.count () > kFrameBudgetNs)
            ++figures.framesOverBudget;
    });
    long long processNs = 0;
    const auto start = Clock::now ();
    const long long cpuStart = threadCpuNs ();
    next = start;
    while (Clock::now () - start < std::chrono::duration<double> (seconds))
    {
        const long long before = threadCpuNs ();
        processBlock ();
        processNs += threadCpuNs () - before;
        next += block;
        while (Clock::now () < next)
            window->pump (1);
    }
    figures.uiCpuNs = threadCpuNs () - cpuStart - processNs;
    figures.seconds = std::chrono::duration<double> (Clock::now () - start).count ();
    instance->runLoop ().setCallObserver (nullptr);
    window.reset ();
    instance->stop (error);
    return true;
}

} // namespace

int main (int argc, char** argv)
{
    double seconds = 5.;
    std::vector<int> zooms;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof (argv[++i]);
        else if (arg == "--zoom" && i + 1 < argc)
            zooms.push_back (std::atoi (argv[++i]));
        else
        {
            std::fprintf (stderr, "usage: editor_bench [--seconds S] [--zoom PERCENT]...\n");
            return 2;
        }
    }
    if (zooms.empty ())
        zooms = {100, 150};
    if (!std::getenv ("DISPLAY"))
    {
        std::fprintf (stderr, "editor_bench: no X display (run it under xvfb-run)\n");
        return 1;
    }
    std::printf ("editor_bench: %.1f s per zoom, audio 1024-sample blocks at 48 kHz in real time\n", seconds);
    for (int zoom : zooms)
    {
        Figures f;
        std::string error;
        if (!run (VMEQ_BUNDLE_PATH, zoom, seconds, f, error))
        {
            std::fprintf (stderr, "editor_bench: %s\n", error.c_str ());
            return 1;
        }
        const double cpuMsPerSecond = f.uiCpuNs / 1e6 / f.seconds;
        std::printf ("zoom %3d %%: UI thread %6.1f ms CPU per second (%5.1f %% of one core)\n", zoom, cpuMsPerSecond,
                     cpuMsPerSecond / 10.);
        std::printf ("           frames %5.1f per second, mean %6.3f ms, longest %6.3f ms\n",
                     f.frames.count / f.seconds, f.frames.count ? f.frames.totalNs / 1e6 / f.frames.count : 0.,
                     f.frames.longestNs / 1e6);
        std::printf ("           frames over %.0f ms: %ld (%.2f %%)\n", kFrameBudgetNs / 1e6, f.framesOverBudget,
                     f.frames.count ? 100. * f.framesOverBudget / f.frames.count : 0.);
        std::printf ("           calls into the plug-in %6.1f per second, %6.1f ms in them per second, longest %6.3f ms\n",
                     f.all.count / f.seconds, f.all.totalNs / 1e6 / f.seconds, f.all.longestNs / 1e6);
    }
    return 0;
}

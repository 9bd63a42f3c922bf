// A host whose run loop fires every timer at its full rate (the data-exchange timer at 1 ms, as
// the run-loop interface allows; this test host does) with the built bundle's editor open and
// audio running in real time for 20 s: the host's own 10 ms timer never waits long, and the
// spectrum on screen keeps moving. Reads the screen: CTest runs it alone.

#include "editorwindow.h"
#include "musicsignal.h"

#include "host/plugininstance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using Clock = std::chrono::steady_clock;

// The bounds catch a UI thread held for whole seconds by piled-up redraws, not a slow build:
// code built with the sanitizers draws several times slower, so its bounds are looser.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLongestGapMs = 300;
constexpr int kFewestChangesPerSecond = 5;
#else
constexpr int kLongestGapMs = 100;
constexpr int kFewestChangesPerSecond = 10;
#endif

/// The host's own timer on its run loop (its meters, its clock display). A gap between two ticks
/// counts what held the UI thread apart from this test's own work on it (the audio blocks and the
/// looks at the screen, which a real host does elsewhere): that is the plug-in's share.
class HostTimer : public Linux::ITimerHandler
{
public:
    void PLUGIN_API onTimer () override
    {
        const auto now = Clock::now ();
        if (last != Clock::time_point ())
            longestGap = std::max (longestGap, now - last - ownWork);
        last = now;
        ownWork = {};
        ++ticks;
    }
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        QUERY_INTERFACE (iid, obj, FUnknown::iid, Linux::ITimerHandler)
        QUERY_INTERFACE (iid, obj, Linux::ITimerHandler::iid, Linux::ITimerHandler)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; } // the test owns it
    uint32 PLUGIN_API release () override { return 1; }

    /// Runs work as the test's own, left out of the gaps.
    template <typename Work>
    void ownWorkDoes (Work&& work)
    {
        const auto begin = Clock::now ();
        work ();
        ownWork += Clock::now () - begin;
    }

    Clock::time_point last {};
    Clock::duration longestGap {};
    Clock::duration ownWork {};
    long ticks = 0;
};

/// A fingerprint of the curve view's pixels on screen (origin 10, 46, size 880 x 300 at 100 %).
uint64_t curvePixels (Display* d, unsigned long window)
{
    XImage* image = XGetImage (d, window, 10, 46, 880, 300, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < image->height; ++y)
    {
        const auto* row = reinterpret_cast<const unsigned char*> (image->data + y * image->bytes_per_line);
        for (int x = 0; x < image->width * image->bits_per_pixel / 8; ++x)
            hash = (hash ^ row[x]) * 1099511628211ull;
    }
    XDestroyImage (image);
    return hash;
}

TEST (FullRateHost, ItsTimerKeepsTickingAndTheSpectrumMovesForTwentySeconds)
{
    if (!std::getenv ("DISPLAY"))
        GTEST_SKIP () << "no X display (run under xvfb-run)";
    std::string error;
    auto module = vmeqhost::Module::load (VMEQ_BUNDLE_PATH, error);
    ASSERT_NE (module, nullptr) << error;
    auto instance = vmeqhost::PluginInstance::create (module, vmeqhost::HostOptions (), error);
    ASSERT_NE (instance, nullptr) << error;
    vmeqhost::ProcessConfig config;
    ASSERT_TRUE (instance->start (config, error)) << error;
    auto window = vmeqeditor::EditorWindow::open (*instance, error);
    ASSERT_NE (window, nullptr) << error;
    XRaiseWindow (window->display (), window->window ());

    HostTimer hostTimer;
    ASSERT_EQ (instance->runLoop ().registerTimer (&hostTimer, 10), kResultOk);
    vmeqeditor::MusicSignal signal (config.sampleRate);
    vmeqhost::AudioBuffers<float> buffers (config.channels, config.maxSamplesPerBlock);
    const auto block = std::chrono::duration_cast<Clock::duration> (
        std::chrono::duration<double> (config.maxSamplesPerBlock / config.sampleRate));

    constexpr int kSeconds = 20;
    std::vector<int> changesPerSecond (kSeconds, 0);
    uint64_t shown = curvePixels (window->display (), window->pluginWindow ());
    const auto start = Clock::now ();
    auto nextBlock = start, nextLook = start;
    for (auto now = start; now - start < std::chrono::seconds (kSeconds); now = Clock::now ())
    {
        if (now >= nextBlock)
        {
            hostTimer.ownWorkDoes ([&] {
                for (int32 i = 0; i < config.maxSamplesPerBlock; ++i)
                {
                    const float s = signal.next ();
                    for (int32 c = 0; c < config.channels; ++c)
                        buffers.input (c)[i] = s;
                }
                instance->process (buffers, config.maxSamplesPerBlock);
            });
            nextBlock += block;
        }
        if (now >= nextLook)
        {
            // 40 looks a second: a spectrum that moves 10 times a second shows at least that often.
            uint64_t seen = 0;
            hostTimer.ownWorkDoes ([&] { seen = curvePixels (window->display (), window->pluginWindow ()); });
            const auto second = std::chrono::duration_cast<std::chrono::seconds> (now - start).count ();
            if (seen != shown && second < kSeconds)
                ++changesPerSecond[size_t (second)];
            shown = seen;
            nextLook += std::chrono::milliseconds (25);
        }
        window->pump (1);
    }
    instance->runLoop ().unregisterTimer (&hostTimer);

    const auto longestGapMs = std::chrono::duration_cast<std::chrono::milliseconds> (hostTimer.longestGap).count ();
    const int fewestChanges = *std::min_element (changesPerSecond.begin (), changesPerSecond.end ());
    std::printf ("host timer: %ld ticks, longest gap %lld ms; spectrum changes: at least %d per second\n",
                 hostTimer.ticks, static_cast<long long> (longestGapMs), fewestChanges);
    EXPECT_GT (hostTimer.ticks, kSeconds * 10); // it ran throughout
    EXPECT_LT (longestGapMs, kLongestGapMs) << "the host's 10 ms timer waited that long";
    for (int s = 0; s < kSeconds; ++s)
        EXPECT_GE (changesPerSecond[size_t (s)], kFewestChangesPerSecond) << "second " << s;
    window.reset ();
    EXPECT_TRUE (instance->stop (error)) << error;
}

} // namespace

// velmora-editor: opens the Velmora EQ editor of the built bundle in an X11 window, as a host
// does, plays a test signal through the processor so that the spectrum moves, and hands every
// edit made in the window to the processor's next block, so that the sound and the curve follow.
//
//   velmora-editor [--bundle PATH] [--set TITLE=TEXT]... [--ardour]
//                  [--screenshot FILE.png [--blocks N]]
//   velmora-editor --help
//
// Without --screenshot it runs until the window is closed (or Ctrl+C). With it, it renders N
// audio blocks of 1024 samples at 48 kHz (default 300, about 6.4 s of signal), writes the window
// as PNG and exits. Exit codes: 0 done, 2 a bad command line, 1 any other failure.

#include "editorsession.h"
#include "editorwindow.h"

#include "cli/exitcodes.h"
#include "cli/parametervalue.h"

#include "host/plugininstance.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal (int) { gStop = 1; }

struct Options
{
    std::string bundle = VMEQ_DEFAULT_BUNDLE;
    std::string screenshot;
    long blocks = 300;
    bool ardour = false;
    bool help = false;
    std::vector<std::pair<std::string, std::string>> settings;
};


constexpr const char* kUsage =
    "usage: velmora-editor [--bundle PATH] [--set TITLE=TEXT]... [--ardour]\n"
    "                      [--screenshot FILE.png [--blocks N]]\n"
    "       velmora-editor --help\n"
    "\n"
    "Opens the Velmora EQ editor in a window and plays a test signal through the plug-in; the\n"
    "sound and the curve follow what you change in the window.\n"
    "\n"
    "  --bundle PATH        the plug-in bundle (default: the one this build made)\n"
    "  --set TITLE=TEXT     set a parameter before the window opens, e.g. Band3_dB=-4\n"
    "  --ardour             drive the plug-in as Ardour 7 does\n"
    "  --screenshot FILE    play N blocks, write the window as PNG and exit\n"
    "  --blocks N           blocks of 1024 samples before the screenshot (1..1000000, default 300)\n"
    "  -h, --help           print this help and exit\n"
    "\n"
    "Exit codes: 0 done, 2 a bad command line, 1 any other failure.\n";

int usage (const char* why)
{
    std::fprintf (stderr, "velmora-editor: %s\n%s", why, kUsage);
    return vmeqtools::exitUsage;
}

int failure (const std::string& why)
{
    std::fprintf (stderr, "velmora-editor: %s\n", why.c_str ());
    return vmeqtools::exitFailure;
}

bool parse (int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&] () -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--bundle" || arg == "--screenshot" || arg == "--blocks" || arg == "--set")
        {
            const char* v = value ();
            if (!v)
            {
                error = arg + " needs a value";
                return false;
            }
            if (arg == "--bundle")
                options.bundle = v;
            else if (arg == "--screenshot")
                options.screenshot = v;
            else if (arg == "--blocks")
            {
                char* end = nullptr;
                options.blocks = std::strtol (v, &end, 10);
                if (*end || options.blocks < 1 || options.blocks > 1000000)
                {
                    error = "--blocks takes a count from 1 to 1000000";
                    return false;
                }
            }
            else
            {
                const std::string setting = v;
                const auto eq = setting.find ('=');
                if (eq == std::string::npos || eq == 0)
                {
                    error = "--set takes TITLE=TEXT, e.g. Band3_dB=-4";
                    return false;
                }
                options.settings.emplace_back (setting.substr (0, eq), setting.substr (eq + 1));
            }
        }
        else if (arg == "--ardour")
            options.ardour = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else
        {
            error = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}

} // namespace

int main (int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parse (argc, argv, options, error))
        return usage (error.c_str ());
    if (options.help)
    {
        std::fputs (kUsage, stdout);
        return vmeqtools::exitOk;
    }

    auto module = vmeqhost::Module::load (options.bundle, error);
    if (!module)
        return failure (error);
    const auto hostOptions = options.ardour ? vmeqhost::HostOptions::ardour7 () : vmeqhost::HostOptions ();
    auto instance = vmeqhost::PluginInstance::create (module, hostOptions, error);
    if (!instance)
        return failure (error);

    vmeqhost::ProcessConfig config;
    if (!instance->start (config, error))
        return failure (error);
    for (const auto& setting : options.settings)
    {
        // Read as the render tool reads it: wholly a value, or refused as a bad command line.
        vmeqtools::ParameterShape shape;
        vmeqtools::ParameterReading reading;
        if (!vmeqtools::setParameterFromUserText (*instance, setting.first, setting.second, shape, reading, error))
        {
            std::fprintf (stderr, "velmora-editor: %s\n", error.c_str ());
            return vmeqtools::exitUsage;
        }
        if (!reading.limited.empty ())
            std::fprintf (stderr, "velmora-editor: warning: %s\n", reading.limited.c_str ());
    }

    auto window = vmeqeditor::EditorWindow::open (*instance, error);
    if (!window)
        return failure (error);

    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);
    int result = vmeqtools::exitOk;
    {
        vmeqeditor::EditorSession session (*instance);
        const bool live = options.screenshot.empty ();
        auto nextBlock = std::chrono::steady_clock::now ();
        for (long block = 0; !gStop && !window->closeRequested () && (live || block < options.blocks); ++block)
        {
            session.playBlock ();
            if (live)
            {
                // Real time: one block per block length, the UI pumped in between.
                nextBlock += std::chrono::milliseconds (session.blockMilliseconds ());
                while (!gStop && !window->closeRequested () && std::chrono::steady_clock::now () < nextBlock)
                    window->pump (2);
            }
            else
            {
                // Each block is delivered (message timer or queue) and drawn before the next one.
                window->pump (2);
            }
        }
        if (!live)
        {
            window->pump (50);
            if (window->screenshot (options.screenshot, error))
                std::printf ("velmora-editor: wrote %s (%dx%d) after %ld blocks\n", options.screenshot.c_str (),
                             window->width (), window->height (), options.blocks);
            else
                result = failure (error);
        }
    }
    window.reset ();
    instance->stop (error);
    return result;
}

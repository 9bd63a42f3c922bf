#include "render/renderoptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vmeqrender {

namespace {

bool readNumber (const std::string& text, double& value)
{
    if (text.empty ())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod (text.c_str (), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite (value);
}

bool readCount (const std::string& text, int low, int high, int& value)
{
    double number = 0;
    if (!readNumber (text, number) || number != std::floor (number) || number < low || number > high)
        return false;
    value = static_cast<int> (number);
    return true;
}

} // namespace

std::string usageText (const std::string& defaultBundle)
{
    return "usage: velmora-render [options] [INPUT.wav] OUTPUT.wav\n"
           "Renders INPUT.wav (or, without it, a built-in sweep plus noise) through the Velmora EQ\n"
           "plug-in, compensating its latency, and writes OUTPUT.wav.\n"
           "\n"
           "options:\n"
           "  --bundle PATH       the plug-in bundle (default: " +
           (defaultBundle.empty () ? std::string ("none built; this option is needed") : defaultBundle) +
           ")\n"
           "  --set TITLE=VALUE   set a parameter by title to a plain value, e.g. --set \"Band1_dB=6\"\n"
           "  --block N           block size in samples, 1..65536 (default 512)\n"
           "  --double            process 64-bit samples (default 32-bit)\n"
           "  --rate HZ           test signal only: sample rate (default 48000)\n"
           "  --channels N        test signal only: channel count (default 2)\n"
           "  --seconds S         test signal only: length (default 10)\n"
           "  --quiet             print nothing but errors\n"
           "  --help              this text and the plug-in's parameters with their ranges\n";
}

bool parseCommandLine (int argc, const char* const* argv, const std::string& defaultBundle, RenderOptions& options,
                       std::string& error)
{
    options = RenderOptions ();
    options.bundlePath = defaultBundle;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto value = [&] (std::string& out) {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--quiet")
            options.quiet = true;
        else if (arg == "--double")
            options.doublePrecision = true;
        else if (arg == "--bundle")
        {
            if (!value (options.bundlePath))
                return false;
        }
        else if (arg == "--set")
        {
            if (!value (text))
                return false;
            auto equals = text.find ('=');
            if (equals == std::string::npos || equals == 0)
            {
                error = "--set takes TITLE=VALUE, not \"" + text + "\"";
                return false;
            }
            options.settings.emplace_back (text.substr (0, equals), text.substr (equals + 1));
        }
        else if (arg == "--block")
        {
            if (!value (text))
                return false;
            if (!readCount (text, 1, 65536, options.blockSize))
            {
                error = "--block takes a whole number from 1 to 65536, not \"" + text + "\"";
                return false;
            }
        }
        else if (arg == "--rate")
        {
            if (!value (text))
                return false;
            if (!readNumber (text, options.sampleRate) || options.sampleRate < 1000.0 || options.sampleRate > 1536000.0)
            {
                error = "--rate takes a rate from 1000 to 1536000 Hz, not \"" + text + "\"";
                return false;
            }
        }
        else if (arg == "--channels")
        {
            if (!value (text))
                return false;
            if (!readCount (text, 1, 64, options.channels))
            {
                error = "--channels takes a whole number from 1 to 64, not \"" + text + "\"";
                return false;
            }
        }
        else if (arg == "--seconds")
        {
            if (!value (text))
                return false;
            if (!readNumber (text, options.seconds) || options.seconds <= 0.0 || options.seconds > 86400.0)
            {
                error = "--seconds takes a length above 0 and up to 86400, not \"" + text + "\"";
                return false;
            }
        }
        else if (arg.size () > 1 && arg[0] == '-')
        {
            error = "unknown option " + arg;
            return false;
        }
        else
            positional.push_back (arg);
    }
    if (options.help)
        return true;
    if (positional.empty () || positional.size () > 2)
    {
        error = positional.empty () ? "no output file given" : "too many files given";
        return false;
    }
    options.outputPath = positional.back ();
    if (positional.size () == 2)
        options.inputPath = positional.front ();
    if (options.inputPath == options.outputPath)
    {
        error = "the output file would overwrite the input";
        return false;
    }
    if (options.bundlePath.empty ())
    {
        error = "no plug-in bundle: give --bundle PATH";
        return false;
    }
    return true;
}

} // namespace vmeqrender

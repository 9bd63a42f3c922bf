/*
 * Turns the command line into RenderOptions and supplies the usage texts. Arguments are read in
 * one pass; test-signal options are recorded, each once in the order given, so they can be named
 * when an input file makes them meaningless. After the pass, --help returns at once. Otherwise one
 * or two positional arguments are required: the last is the output and the first, if given, the
 * input. The output's extension must name a writable container and a bundle path must be known.
 * readNumber and readCount check numeric values; wrapped lays out the extension list for --help.
 */
#include "render/renderoptions.h"

#include "render/outputformat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vmeqrender {

namespace {

bool readNumber (const std::string& text, double& value)
{
    // strtod on an empty string stops at its start, and *end == '\0' would then accept it as 0, so
    // empty text is refused here.
    if (text.empty ())
        return false;
    char* end = nullptr;
    // strtod only sets errno on a range error, so it is cleared first for the check below to mean
    // anything.
    errno = 0;
    value = std::strtod (text.c_str (), &end);
    // The whole text must be consumed: "12x" and a trailing space fail, "1e3" gives 1000, and
    // "inf" or "nan" parse but fail the finite test.
    return errno == 0 && end && *end == '\0' && std::isfinite (value);
}

bool readCount (const std::string& text, int low, int high, int& value)
{
    double number = 0;
    // "2.0" passes as 2, "2.5" fails, and the bounds are checked before the cast to int.
    if (!readNumber (text, number) || number != std::floor (number) || number < low || number > high)
        return false;
    value = static_cast<int> (number);
    return true;
}

// text broken into lines of at most 96 characters at its spaces, each line indented.
std::string wrapped (const std::string& text, const std::string& indent)
{
    std::string lines, line = indent;
    size_t start = 0;
    while (start < text.size ())
    {
        // Words are split at single spaces; two spaces in a row make an empty word.
        size_t end = text.find (' ', start);
        std::string word = text.substr (start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size () : end + 1;
        // A line holding only the indent always takes the next word, so a word longer than the
        // width sits alone on a line past 96 characters.
        if (line.size () > indent.size () && line.size () + 1 + word.size () > 96)
        {
            lines += line + "\n";
            line = indent;
        }
        line += (line.size () > indent.size () ? " " : "") + word;
    }
    // The result always ends in a newline; empty text gives just the indent and a newline.
    return lines + line + "\n";
}

} // namespace

std::string usageLine ()
{
    return "usage: velmora-render [options] [INPUT] OUTPUT   (velmora-render --help for more)\n";
}

std::string usageText (const std::string& defaultBundle)
{
    return "usage: velmora-render [options] [INPUT] OUTPUT\n"
           "Renders INPUT (any sound file libsndfile reads; without it, a built-in sweep plus noise)\n"
           "through the Velmora EQ plug-in, compensating its latency, and writes OUTPUT.\n"
           "\n"
           "options:\n"
           "  --bundle PATH       the plug-in bundle (default: " +
           (defaultBundle.empty () ? std::string ("none built; this option is needed") : defaultBundle) +
           ")\n"
           "  --set NAME=VALUE    set a parameter, e.g. --set Band1_dB=6 --set Band1_Hz=2.5k\n"
           "                      --set \"band1_type=high pass\"; a value outside the range is limited\n"
           "                      to it, with a warning\n"
           "  --block N           block size in samples, 1..65536 (default 512)\n"
           "  --double            process 64-bit samples (default 32-bit)\n"
           "  --rate HZ           test signal only: sample rate (default 48000)\n"
           "  --channels N        test signal only: channel count (default 2)\n"
           "  --seconds S         test signal only: length (default 10)\n"
           "  --quiet             print nothing but warnings and errors\n"
           "  --help              this text and the plug-in's parameters with their starting values\n"
           "\n"
           "OUTPUT's extension chooses its format (without one: wav):\n" +
           wrapped (writableExtensions (), "  ") +
           "Its samples keep INPUT's sample format where that format holds it, else 32-bit float,\n"
           "else the format's own codec; the test signal is written as 32-bit float. Integer samples\n"
           "(8, 16, 24 or 32-bit PCM) are rounded to the nearest step, without dither, and samples\n"
           "beyond full scale are clipped to it, with a warning. OUTPUT is written to a temporary file\n"
           "beside it that replaces it only when the render is complete: a failed or interrupted render\n"
           "(Ctrl+C) leaves an existing OUTPUT as it was.\n"
           "\n"
           "exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

bool parseCommandLine (int argc, const char* const* argv, const std::string& defaultBundle, RenderOptions& options,
                       std::string& error)
{
    // Resetting to defaults means a reused options object keeps nothing from an earlier parse.
    options = RenderOptions ();
    options.bundlePath = defaultBundle;
    std::vector<std::string> positional;
    std::vector<std::string> testSignalOptions; // given, in the order given
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // The lambda consumes the next argument by advancing i, even one that starts with "-"; an
        // option at the end, such as a trailing "--bundle", gives "--bundle needs a value".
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
            // The text is split at the first '=': "a=b=c" gives name "a" and value "b=c"; "=5" is
            // refused for its empty name, while an empty value is kept.
            if (equals == std::string::npos || equals == 0)
            {
                error = "--set takes NAME=VALUE, not \"" + text + "\"";
                return false;
            }
            // Settings keep the order given, repeats included.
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
            // The name is recorded before its value is read, and only once however often it is
            // given.
            if (std::find (testSignalOptions.begin (), testSignalOptions.end (), arg) == testSignalOptions.end ())
                testSignalOptions.push_back (arg);
            if (!value (text))
                return false;
            // The rate need not be whole: 44100.5 is accepted.
            if (!readNumber (text, options.sampleRate) || options.sampleRate < 1000.0 || options.sampleRate > 1536000.0)
            {
                error = "--rate takes a rate from 1000 to 1536000 Hz, not \"" + text + "\"";
                return false;
            }
        }
        else if (arg == "--channels")
        {
            if (std::find (testSignalOptions.begin (), testSignalOptions.end (), arg) == testSignalOptions.end ())
                testSignalOptions.push_back (arg);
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
            if (std::find (testSignalOptions.begin (), testSignalOptions.end (), arg) == testSignalOptions.end ())
                testSignalOptions.push_back (arg);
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
    // --help skips every file check, so "--help" alone succeeds.
    if (options.help)
        return true;
    if (positional.empty () || positional.size () > 2)
    {
        error = positional.empty () ? "no output file given" : "too many files given";
        return false;
    }
    // Example: "in.wav out.flac" gives input in.wav and output out.flac; "out.flac" alone renders
    // the test signal.
    options.outputPath = positional.back ();
    if (positional.size () == 2)
        options.inputPath = positional.front ();
    if (!options.inputPath.empty () && !testSignalOptions.empty ())
    {
        std::string names;
        for (const auto& name : testSignalOptions)
            names += (names.empty () ? "" : ", ") + name;
        // Example: "--seconds 5 --rate 44100 in.wav out.wav" reports "--seconds, --rate apply to
        // the built-in test signal only".
        error = names + (testSignalOptions.size () > 1 ? " apply" : " applies") +
                " to the built-in test signal only, not to the input file '" + options.inputPath + "'";
        return false;
    }
    // containerForPath fills error itself when it returns 0.
    options.outputContainer = containerForPath (options.outputPath, error);
    if (!options.outputContainer)
        return false;
    // The bundle is checked last, after the output's format, so an unwritable extension is
    // reported first.
    if (options.bundlePath.empty ())
    {
        error = "no plug-in bundle: give --bundle PATH";
        return false;
    }
    return true;
}

} // namespace vmeqrender

#pragma once
// The command line of velmora-render.

#include "cli/exitcodes.h"

#include <string>
#include <utility>
#include <vector>

namespace vmeqrender {

using vmeqtools::exitFailure;
using vmeqtools::exitOk;
using vmeqtools::exitUsage;

struct RenderOptions
{
    std::string bundlePath;
    /// Empty: render the built-in test signal.
    std::string inputPath;
    std::string outputPath;
    /// The container (libsndfile major format) that the output's extension names.
    int outputContainer = 0;
    /// "--set NAME=VALUE" in the order given: parameter title and the text typed.
    std::vector<std::pair<std::string, std::string>> settings;
    int blockSize = 512;
    bool doublePrecision = false;
    bool quiet = false;
    bool help = false;
    /// Built-in test signal only.
    double sampleRate = 48000.0;
    int channels = 2;
    double seconds = 10.0;
};

/// Reads argv into options; false with error for a malformed command line, an output extension
/// that cannot be written, or test-signal options given with an input file. defaultBundle is
/// used when no --bundle is given.
bool parseCommandLine (int argc, const char* const* argv, const std::string& defaultBundle, RenderOptions& options,
                       std::string& error);

/// The usage line printed after a usage error.
std::string usageLine ();

/// The usage text of --help (without the parameter list).
std::string usageText (const std::string& defaultBundle);

} // namespace vmeqrender

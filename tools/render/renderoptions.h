#pragma once
// The command line of velmora-render.

#include <string>
#include <utility>
#include <vector>

namespace vmeqrender {

struct RenderOptions
{
    std::string bundlePath;
    /// Empty: render the built-in test signal.
    std::string inputPath;
    std::string outputPath;
    /// "--set TITLE=VALUE" in the order given: parameter title and plain text value.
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

/// Reads argv into options; false with error for a malformed command line. defaultBundle is used
/// when no --bundle is given.
bool parseCommandLine (int argc, const char* const* argv, const std::string& defaultBundle, RenderOptions& options,
                       std::string& error);

/// The usage text (without the parameter list).
std::string usageText (const std::string& defaultBundle);

} // namespace vmeqrender

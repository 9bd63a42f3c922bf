#pragma once
// Rendering a signal through a started plug-in instance, block by block, with its latency
// compensated: the first `latency` output frames are dropped and as many silent frames are fed
// after the signal, so the output lines up with the input and has its length.

#include "host/plugininstance.h"
#include "render/audiofile.h"

#include <atomic>
#include <functional>
#include <string>

namespace vmeqrender {

/// Levels over the finite samples; NaN and infinities are only counted.
struct LevelStats
{
    double peak = 0.0;   // largest absolute finite sample, linear
    double sumSquares = 0.0;
    int64_t samples = 0;   // finite samples
    int64_t nonFinite = 0; // NaN or infinite samples
    void add (double sample);
    double rms () const;
};

struct RenderReport
{
    int64_t frames = 0;         // frames written (= frames of the signal)
    Steinberg::uint32 latency = 0;
    LevelStats input;
    LevelStats output;
    double processSeconds = 0;  // wall time spent in process calls
    double audioSeconds = 0;    // length of the audio processed, padding included
    double realtimeFactor () const { return processSeconds > 0 ? audioSeconds / processSeconds : 0.0; }
};

/// Called now and then with the frames done so far and the total. [main thread]
using ProgressCallback = std::function<void (int64_t done, int64_t total)>;

/// Renders source into writer through instance, which must have been started for the source's rate
/// and channel count with maxSamplesPerBlock = blockSize. The sample type follows the instance's
/// configuration. False with error on a process or write failure, or when stop (set from a signal
/// handler, say) becomes true; it is looked at before every block.
bool render (vmeqhost::PluginInstance& instance, SignalSource& source, SoundFileWriter& writer, int blockSize,
             RenderReport& report, const ProgressCallback& progress, std::string& error,
             const std::atomic<bool>* stop = nullptr);

/// The error text of a render ended by stop.
inline const char* interruptedText () { return "interrupted"; }

/// "-6.02 dBFS" for a linear level ("-inf dBFS" for silence).
std::string decibelText (double linear);

} // namespace vmeqrender

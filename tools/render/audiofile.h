#pragma once
// Audio in and out of velmora-render: a source of interleaved double frames (a sound file read
// through libsndfile, or the built-in test signal) and a sound file writer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace vmeqrender {

class SignalSource
{
public:
    virtual ~SignalSource () = default;
    virtual int channels () const = 0;
    virtual double sampleRate () const = 0;
    virtual int64_t frames () const = 0;
    /// Reads up to count frames; returns the number read (0 at the end).
    virtual int64_t read (double* interleaved, int64_t count) = 0;
    virtual std::string describe () const = 0;
};

class SoundFileSource : public SignalSource
{
public:
    /// Null and error when the file cannot be opened as a sound file.
    static std::unique_ptr<SoundFileSource> open (const std::string& path, std::string& error);
    ~SoundFileSource () override;

    int channels () const override { return channelCount; }
    double sampleRate () const override { return rate; }
    int64_t frames () const override { return totalFrames; }
    int64_t read (double* interleaved, int64_t count) override;
    std::string describe () const override { return path; }
    /// libsndfile's format code, for writing the output in the same sample format.
    int format () const { return fileFormat; }

private:
    SoundFileSource () = default;
    SNDFILE* file = nullptr;
    std::string path;
    int channelCount = 0;
    double rate = 0;
    int64_t totalFrames = 0;
    int fileFormat = 0;
};

/// Writes a sound file in any format libsndfile writes. Integer sample formats (8, 16, 24 and
/// 32-bit PCM) are converted here, not by libsndfile: each sample is scaled by 2^(bits-1), rounded
/// to the nearest step (no dither) and limited to full scale; the samples so limited are counted.
class SoundFileWriter
{
public:
    /// A writer on the open file descriptor (which stays the caller's), in `format` (a full
    /// libsndfile format code). name is only for messages. Null and error when libsndfile refuses.
    static std::unique_ptr<SoundFileWriter> create (int descriptor, const std::string& name, int format,
                                                    int sampleRate, int channels, std::string& error);
    ~SoundFileWriter ();
    /// False with error when the file system refuses.
    bool write (const double* interleaved, int64_t count, std::string& error);
    /// Flushes and closes; false with error on failure.
    bool close (std::string& error);

    int format () const { return fileFormat; }
    /// Bits of an integer sample format, 0 for float and for codecs.
    int integerBits () const { return bits; }
    /// Samples beyond what the format holds, written as full scale.
    int64_t clippedSamples () const { return clipped; }

private:
    SoundFileWriter () = default;
    SNDFILE* file = nullptr;
    std::string name;
    int fileFormat = 0;
    int channelCount = 0;
    int bits = 0;
    bool floating = false;
    int64_t clipped = 0;
    std::vector<int32_t> steps; // integer formats: one block, left-aligned in 32 bits
};

} // namespace vmeqrender

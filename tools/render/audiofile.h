#pragma once
// Audio in and out of velmora-render: a source of interleaved double frames (a sound file read
// through libsndfile, or the built-in test signal) and a WAV file writer.

#include <cstdint>
#include <memory>
#include <string>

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

class WavWriter
{
public:
    /// A WAV file of the sample format of `format` (a libsndfile code; 0: 32-bit float). Null and
    /// error when it cannot be created.
    static std::unique_ptr<WavWriter> create (const std::string& path, int sampleRate, int channels, int format,
                                              std::string& error);
    ~WavWriter ();
    /// False with error when the file system refuses.
    bool write (const double* interleaved, int64_t count, std::string& error);
    /// Flushes and closes; false with error on failure.
    bool close (std::string& error);

private:
    WavWriter () = default;
    SNDFILE* file = nullptr;
    std::string path;
};

} // namespace vmeqrender

#include "render/audiofile.h"

#include <sndfile.h>

namespace vmeqrender {

std::unique_ptr<SoundFileSource> SoundFileSource::open (const std::string& path, std::string& error)
{
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
    if (!file)
    {
        error = "cannot read '" + path + "': " + sf_strerror (nullptr);
        return nullptr;
    }
    std::unique_ptr<SoundFileSource> source (new SoundFileSource);
    source->file = file;
    source->path = path;
    source->channelCount = info.channels;
    source->rate = info.samplerate;
    source->totalFrames = info.frames;
    source->fileFormat = info.format;
    if (info.channels < 1 || info.samplerate < 1)
    {
        error = "'" + path + "' has no usable channel count or sample rate";
        return nullptr;
    }
    return source;
}

SoundFileSource::~SoundFileSource ()
{
    if (file)
        sf_close (file);
}

int64_t SoundFileSource::read (double* interleaved, int64_t count)
{
    return count > 0 ? sf_readf_double (file, interleaved, count) : 0;
}

std::unique_ptr<WavWriter> WavWriter::create (const std::string& path, int sampleRate, int channels, int format,
                                              std::string& error)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    int subtype = format & SF_FORMAT_SUBMASK;
    info.format = SF_FORMAT_WAV | (subtype ? subtype : SF_FORMAT_FLOAT);
    if (!sf_format_check (&info))
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; // e.g. a compressed input: keep full precision
    SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
    if (!file)
    {
        error = "cannot write '" + path + "': " + sf_strerror (nullptr);
        return nullptr;
    }
    // Integer output: clip instead of wrapping when the EQ boosts past full scale.
    sf_command (file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<WavWriter> writer (new WavWriter);
    writer->file = file;
    writer->path = path;
    return writer;
}

WavWriter::~WavWriter ()
{
    if (file)
        sf_close (file);
}

bool WavWriter::write (const double* interleaved, int64_t count, std::string& error)
{
    if (count <= 0)
        return true;
    if (sf_writef_double (file, interleaved, count) != count)
    {
        error = "writing '" + path + "' failed: " + sf_strerror (file);
        return false;
    }
    return true;
}

bool WavWriter::close (std::string& error)
{
    if (!file)
        return true;
    int result = sf_close (file);
    file = nullptr;
    if (result != 0)
    {
        error = "closing '" + path + "' failed: " + sf_error_number (result);
        return false;
    }
    return true;
}

} // namespace vmeqrender

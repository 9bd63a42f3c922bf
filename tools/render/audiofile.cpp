/*
 * Reads and writes sound files through libsndfile and turns its errors into one-line lower-case
 * messages. SoundFileSource::open checks the path with stat first, so a missing file and a folder
 * get their own messages, then keeps the channel count, rate, length and format code that sf_open
 * reports. SoundFileWriter::create opens on a descriptor the caller keeps, and records the integer
 * bit depth and whether the format is floating point. write does the integer conversion itself and
 * counts the samples it limits. close must come before the file is used, since it reports what
 * sf_close says.
 */
#include "render/audiofile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>

namespace vmeqrender {

namespace {

int bitsOf (int format)
{
    // Only the sample-format part of the code counts: signed and unsigned 8-bit both give 8, while
    // float, double and codecs give 0, which sends write down its second path.
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return 8;
        case SF_FORMAT_PCM_16: return 16;
        case SF_FORMAT_PCM_24: return 24;
        case SF_FORMAT_PCM_32: return 32;
        default: return 0;
    }
}

// libsndfile's messages end with a full stop and start upper-case; ours are one lower-case line.
std::string libraryMessage (SNDFILE* file)
{
    // Given null, sf_strerror reports the library's last error, which is how failed opens are
    // described.
    std::string text = sf_strerror (file);
    while (!text.empty () && (text.back () == '.' || text.back () == '\n' || text.back () == ' '))
        text.pop_back ();
    // The first letter is lowered only when the second is not a capital, so "Format not
    // recognised" becomes "format not recognised" but an acronym such as "WAV" keeps its case.
    if (!text.empty () && text[0] >= 'A' && text[0] <= 'Z' && !(text.size () > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char> (text[0] - 'A' + 'a');
    return text;
}

} // namespace

std::unique_ptr<SoundFileSource> SoundFileSource::open (const std::string& path, std::string& error)
{
    struct stat status {};
    if (::stat (path.c_str (), &status) != 0)
    {
        error = "cannot read '" + path + "': no such file";
        return nullptr;
    }
    if (S_ISDIR (status.st_mode))
    {
        error = "cannot read '" + path + "': it is a folder";
        return nullptr;
    }
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
    if (!file)
    {
        error = "cannot read '" + path + "' as audio: " + libraryMessage (nullptr);
        return nullptr;
    }
    std::unique_ptr<SoundFileSource> source (new SoundFileSource);
    source->file = file;
    source->path = path;
    source->channelCount = info.channels;
    source->rate = info.samplerate;
    source->totalFrames = info.frames;
    source->fileFormat = info.format;
    // Returning here drops source, whose destructor closes the file that was just opened.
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
    // A count of zero or less returns 0 without asking libsndfile.
    return count > 0 ? sf_readf_double (file, interleaved, count) : 0;
}

std::unique_ptr<SoundFileWriter> SoundFileWriter::create (int descriptor, const std::string& name, int format,
                                                          int sampleRate, int channels, std::string& error)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open_fd (descriptor, SFM_WRITE, &info, SF_FALSE);
    if (!file)
    {
        error = "cannot write '" + name + "': " + libraryMessage (nullptr);
        return nullptr;
    }
    std::unique_ptr<SoundFileWriter> writer (new SoundFileWriter);
    writer->file = file;
    writer->name = name;
    writer->fileFormat = format;
    writer->channelCount = channels;
    writer->bits = bitsOf (format);
    const int sampleFormat = format & SF_FORMAT_SUBMASK;
    writer->floating = sampleFormat == SF_FORMAT_FLOAT || sampleFormat == SF_FORMAT_DOUBLE;
    // Codecs that libsndfile feeds from integers: clip instead of wrapping past full scale.
    if (!writer->bits && !writer->floating)
        sf_command (file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return writer;
}

SoundFileWriter::~SoundFileWriter ()
{
    if (file)
        sf_close (file);
}

bool SoundFileWriter::write (const double* interleaved, int64_t count, std::string& error)
{
    if (count <= 0)
        return true;
    // count is in frames, so a block of 512 stereo frames holds 1024 samples.
    const int64_t samples = count * channelCount;
    sf_count_t done = 0;
    if (bits)
    {
        // Steps of 2^-(bits-1) of full scale, handed over left-aligned in 32 bits, which every
        // integer format of libsndfile takes without rounding again.
        const double scale = std::ldexp (1.0, bits - 1);
        // For 16 bits: scale 32768, range -32768..32767, align 65536; 0.5 becomes step 16384,
        // stored as 1073741824, and 1.0 becomes 32768, limited to 32767 and counted. For 32 bits
        // align is 1.
        const double top = scale - 1.0, bottom = -scale;
        const double align = std::ldexp (1.0, 32 - bits);
        steps.resize (static_cast<size_t> (samples));
        for (int64_t i = 0; i < samples; ++i)
        {
            double step = std::round (interleaved[i] * scale);
            // NaN is written as silence and not counted as clipped; an infinity rounds past the
            // range and is limited and counted.
            if (std::isnan (step))
                step = 0.0;
            else if (step > top || step < bottom)
            {
                step = step > top ? top : bottom;
                ++clipped;
            }
            steps[static_cast<size_t> (i)] = static_cast<int32_t> (step * align);
        }
        done = sf_writef_int (file, steps.data (), count);
    }
    else
    {
        // Codecs were told to clip in create, so every sample beyond full scale is counted here;
        // float and double formats keep such samples and count none.
        if (!floating)
            for (int64_t i = 0; i < samples; ++i)
                clipped += std::fabs (interleaved[i]) > 1.0;
        done = sf_writef_double (file, interleaved, count);
    }
    // A short write is treated as failure, with the reason libsndfile gives for this file.
    if (done != count)
    {
        error = "writing '" + name + "' failed: " + libraryMessage (file);
        return false;
    }
    return true;
}

bool SoundFileWriter::close (std::string& error)
{
    if (!file)
        return true;
    int result = sf_close (file);
    // Cleared whatever sf_close returns, so the destructor never closes it again and a second
    // close returns true.
    file = nullptr;
    if (result != 0)
    {
        error = "closing '" + name + "' failed: " + sf_error_number (result);
        return false;
    }
    return true;
}

} // namespace vmeqrender

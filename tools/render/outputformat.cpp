/*
 * Maps the output path's extension to a libsndfile container and picks a sample format that
 * libsndfile accepts for the signal. containerForPath looks the extension up in the built-in
 * table, then in libsndfile's list of major formats. It accepts only containers that writable
 * proves by asking outputFormatFor for a stereo or mono format at 48 kHz. outputFormatFor tries
 * the input's sample format, then the container's codec from the table, then the fallback list,
 * and returns the first that sf_format_check accepts. formatName and writableExtensions give text
 * for messages and for --help.
 */
#include "render/outputformat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace vmeqrender {

namespace {

struct Extension
{
    const char* name;
    int container;
    int codec; // sample format when the input's and float do not fit; 0: the first that fits
};

// Extensions a user types, first the common ones; libsndfile's own list adds the rarer ones.
const Extension extensions[] = {
    {"wav", SF_FORMAT_WAV, 0},     {"wave", SF_FORMAT_WAV, 0},   {"aiff", SF_FORMAT_AIFF, 0},
    {"aif", SF_FORMAT_AIFF, 0},    {"aifc", SF_FORMAT_AIFF, 0},  {"flac", SF_FORMAT_FLAC, 0},
    {"ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},                   {"oga", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},                    {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
    {"caf", SF_FORMAT_CAF, 0},     {"w64", SF_FORMAT_W64, 0},    {"rf64", SF_FORMAT_RF64, 0},
    {"au", SF_FORMAT_AU, 0},       {"snd", SF_FORMAT_AU, 0},
};

// Tried in this order after the input's own sample format.
const int fallbackSampleFormats[] = {SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16, SF_FORMAT_VORBIS,
                                     SF_FORMAT_MPEG_LAYER_III, SF_FORMAT_PCM_U8};

std::string lowerCase (std::string text)
{
    for (char& ch : text)
        ch = static_cast<char> (std::tolower (static_cast<unsigned char> (ch)));
    return text;
}

std::vector<std::pair<std::string, int>> libraryContainers ()
{
    std::vector<std::pair<std::string, int>> containers;
    int count = 0;
    // If the query fails, count stays 0 and the library adds no containers.
    sf_command (nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i)
    {
        SF_FORMAT_INFO info {};
        info.format = i;
        // Entries without an extension are skipped; the type mask keeps only the container bits,
        // so they compare with the table's containers.
        if (sf_command (nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.extension)
            containers.emplace_back (info.extension, info.format & SF_FORMAT_TYPEMASK);
    }
    return containers;
}

bool fits (int format, int sampleRate, int channels)
{
    SF_INFO info {};
    info.format = format;
    info.samplerate = sampleRate;
    info.channels = channels;
    return sf_format_check (&info) != 0;
}

// Known by name is not enough: this libsndfile may have been built without that encoder.
bool writable (int container)
{
    std::string ignored;
    // Input format 0 means only the table codec and the fallbacks are tried; a container that
    // takes only mono still counts as writable.
    return outputFormatFor (container, 0, 48000, 2, ignored) || outputFormatFor (container, 0, 48000, 1, ignored);
}

std::string nameOf (int format, int command)
{
    SF_FORMAT_INFO info {};
    info.format = format;
    // Values libsndfile does not describe read as "unknown".
    return sf_command (nullptr, command, &info, sizeof info) == 0 && info.name ? info.name : "unknown";
}

} // namespace

int containerForPath (const std::string& path, std::string& error)
{
    error.clear ();
    std::string extension = std::filesystem::path (path).extension ().string ();
    // A path without an extension is WAV, returned without the writability probe.
    if (extension.empty ())
        return SF_FORMAT_WAV;
    // substr (1) drops the dot and case is folded, so ".FLAC" looks up "flac".
    extension = lowerCase (extension.substr (1));
    int container = 0;
    for (const auto& known : extensions)
        if (!container && extension == known.name)
            container = known.container;
    for (const auto& [name, major] : libraryContainers ())
        if (!container && extension == name)
            container = major;
    // An extension known by name but not writable gets the same error as an unknown one.
    if (container && writable (container))
        return container;
    error = "cannot write \"." + extension + "\" files; the output's extension chooses its format, one of: " +
            writableExtensions ();
    return 0;
}

int outputFormatFor (int container, int inputFormat, int sampleRate, int channels, std::string& error)
{
    error.clear ();
    std::vector<int> candidates;
    // The submask keeps only the sample format; a 0 input format (test signal) adds nothing, so
    // the fallbacks start with float.
    if (int input = inputFormat & SF_FORMAT_SUBMASK)
        candidates.push_back (input);
    // Only the first table row with this container supplies a codec; rows with codec 0, such as
    // FLAC's, add none.
    for (const auto& known : extensions)
        if (known.container == container && known.codec)
        {
            candidates.push_back (known.codec);
            break;
        }
    candidates.insert (candidates.end (), std::begin (fallbackSampleFormats), std::end (fallbackSampleFormats));
    // Example: a float input written as FLAC tries FLAC|FLOAT, which libsndfile refuses, then
    // FLAC|FLOAT again from the fallbacks, then FLAC|PCM_24, which it accepts.
    for (int sampleFormat : candidates)
        if (fits (container | sampleFormat, sampleRate, channels))
            return container | sampleFormat;
    error = "libsndfile cannot write " + std::to_string (channels) + " channel" + (channels == 1 ? "" : "s") +
            " at " + std::to_string (sampleRate) + " Hz as " + nameOf (container, SFC_GET_FORMAT_INFO);
    return 0;
}

std::string formatName (int format)
{
    // Each half is named separately: container bits first, sample-format bits second.
    return nameOf (format & SF_FORMAT_TYPEMASK, SFC_GET_FORMAT_INFO) + ", " +
           nameOf (format & SF_FORMAT_SUBMASK, SFC_GET_FORMAT_INFO);
}

std::string writableExtensions ()
{
    std::vector<std::string> names;
    auto add = [&] (const std::string& name, int container) {
        // The library's list repeats names the table already holds, so each name is kept once;
        // every writable call probes libsndfile, so building the list runs several format checks.
        if (std::find (names.begin (), names.end (), name) == names.end () && writable (container))
            names.push_back (name);
    };
    for (const auto& known : extensions)
        add (known.name, known.container);
    for (const auto& [name, container] : libraryContainers ())
        add (name, container);
    std::string text;
    for (const auto& name : names)
        text += (text.empty () ? "" : ", ") + name;
    return text;
}

} // namespace vmeqrender

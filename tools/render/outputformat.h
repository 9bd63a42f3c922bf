#pragma once
// The output's file format: the container from the output's extension, the sample format from the
// input where the container can hold it, else 32-bit float, else the container's own codec.

#include <string>

namespace vmeqrender {

/// The libsndfile container (SF_FORMAT_TYPEMASK bits) that path's extension names: ".wav",
/// ".flac", ".ogg", ... in any letter case; a path without an extension is a WAV file. 0 with
/// error for an extension that libsndfile cannot write.
int containerForPath (const std::string& path, std::string& error);

/// The full libsndfile format for writing container with channels at sampleRate, keeping the
/// sample format of inputFormat (a libsndfile format, 0 for the test signal) where possible. 0
/// with error when the container cannot take this signal at all.
int outputFormatFor (int container, int inputFormat, int sampleRate, int channels, std::string& error);

/// "WAV (Microsoft), Signed 16 bit PCM": libsndfile's names of the container and sample format.
std::string formatName (int format);

/// The extensions that choose a container, e.g. "wav, aiff, flac, ogg, ...".
std::string writableExtensions ();

} // namespace vmeqrender

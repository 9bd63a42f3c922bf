#pragma once
// Where the rendered file goes. A regular output file is written as a temporary file in the
// target's own folder and renamed over the target only after a complete render, so a failed or
// interrupted render leaves an existing file as it was and no partial file behind. An output
// that exists but is no regular file (/dev/null, a pipe) is written directly.

#include <string>

namespace vmeqrender {

/// Refusals that depend on the file system, before anything is read or written: the output is
/// the input itself (same device and inode, which also catches other spellings, symbolic and
/// hard links), or a folder. False with error. [main thread]
bool checkOutputPath (const std::string& outputPath, const std::string& inputPath, std::string& error);

class OutputFile
{
public:
    /// Creates the temporary file beside path (through symbolic links, beside the file they name).
    /// False with error when the folder refuses. [main thread]
    bool create (const std::string& path, std::string& error);
    /// Removes the temporary file unless committed.
    ~OutputFile ();

    /// The descriptor to write to; stays open until commit or discard.
    int descriptor () const { return fd; }
    /// Whether a regular file already stood at the target when create was called.
    bool replacesExisting () const { return existed; }
    /// Syncs the data and renames the temporary file over the target. False with error; the
    /// temporary file is then removed and the target left as it was.
    bool commit (std::string& error);
    /// Closes and removes the temporary file; the target is left as it was.
    void discard ();

private:
    std::string target;    // the file to replace, symbolic links resolved
    std::string temporary; // empty when writing directly or once committed or discarded
    int fd = -1;
    bool existed = false;
};

} // namespace vmeqrender

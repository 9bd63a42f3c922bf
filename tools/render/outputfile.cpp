/*
 * Writes the rendered output either directly into an existing file that is not a regular file, or
 * through a hidden temporary file in the target's folder that only commit renames over the target.
 * checkOutputPath runs first and refuses a folder, or a path that is the input file by device and
 * inode. OutputFile::create resolves a symbolic link, picks the direct or temporary route and
 * opens the descriptor the caller writes to. commit syncs, closes and renames. discard, which
 * create and the destructor also call, closes the descriptor and unlinks any temporary file.
 */
#include "render/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace vmeqrender {

namespace {

std::string systemMessage (int number) { return std::strerror (number); }

} // namespace

bool checkOutputPath (const std::string& outputPath, const std::string& inputPath, std::string& error)
{
    error.clear ();
    struct stat output {};
    // stat follows symbolic links, so a link to the input is compared by the file it names; any
    // stat failure passes the check and leaves the error to the later open.
    if (::stat (outputPath.c_str (), &output) != 0)
        return true; // nothing there yet, so it cannot be the input
    if (S_ISDIR (output.st_mode))
    {
        error = "the output '" + outputPath + "' is a folder; give a file name";
        return false;
    }
    struct stat input {};
    // An empty input path has nothing to compare against, so only the folder check applies.
    if (!inputPath.empty () && ::stat (inputPath.c_str (), &input) == 0 && input.st_dev == output.st_dev &&
        input.st_ino == output.st_ino)
    {
        error = "the output '" + outputPath + "' is the input file itself; writing it would destroy the input";
        return false;
    }
    return true;
}

bool OutputFile::create (const std::string& path, std::string& error)
{
    error.clear ();
    // Discarding first means a second create on the same object closes the earlier descriptor and
    // removes its temporary file.
    discard ();
    target = path;
    struct stat link {};
    // lstat sees the link itself; renaming onto the link path would replace the link, so the file
    // it names becomes the target; if resolving fails, the path stays as given.
    if (::lstat (path.c_str (), &link) == 0 && S_ISLNK (link.st_mode))
    {
        std::error_code ignored;
        fs::path resolved = fs::weakly_canonical (path, ignored);
        if (!resolved.empty ())
            target = resolved.string ();
    }
    struct stat existing {};
    existed = ::stat (target.c_str (), &existing) == 0;
    if (existed && !S_ISREG (existing.st_mode))
    {
        existed = false; // nothing is replaced
        // A device or a pipe: nothing that a partial write could lose.
        fd = ::open (target.c_str (), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
        {
            error = "cannot write '" + path + "': " + systemMessage (errno);
            return false;
        }
        return true;
    }

    fs::path folder = fs::path (target).parent_path ();
    // Example: target "out/mix.wav" gives "out/.mix.wav." plus the suffix and six X's; a bare
    // "mix.wav" has an empty parent and uses "./". Staying in the target's folder keeps the later
    // rename on one file system.
    std::string pattern = (folder.empty () ? fs::path (".") : folder).string () + "/." +
                          fs::path (target).filename ().string () + ".velmora-XXXXXX";
    // mkostemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name (pattern.begin (), pattern.end ());
    name.push_back ('\0');
    fd = ::mkostemp (name.data (), O_CLOEXEC);
    if (fd < 0)
    {
        int number = errno;
        error = "cannot write '" + path + "': " +
                (number == ENOENT ? std::string ("its folder does not exist") : systemMessage (number));
        return false;
    }
    temporary = name.data ();
    // mkstemp makes the file private; give it the mode the replaced file had, or what a new file gets.
    mode_t mode = existing.st_mode & 07777;
    if (!existed)
    {
        // umask can only be read by setting it, so the second call puts it back; with umask 022 a
        // new file gets 0644.
        mode_t mask = ::umask (0);
        ::umask (mask);
        mode = 0666 & ~mask;
    }
    ::fchmod (fd, mode);
    return true;
}

OutputFile::~OutputFile () { discard (); }

bool OutputFile::commit (std::string& error)
{
    error.clear ();
    if (fd < 0)
    {
        error = "no output file is open";
        return false;
    }
    // No temporary file means create opened a device or pipe directly: there is nothing to rename,
    // only the descriptor to close.
    if (temporary.empty ())
    {
        int result = ::close (fd);
        fd = -1;
        if (result != 0)
            error = "closing '" + target + "' failed: " + systemMessage (errno);
        return result == 0;
    }
    // Syncing before the rename keeps a renamed target from holding unflushed data; on failure the
    // temporary file is removed and the target stays as it was.
    if (::fsync (fd) != 0 || ::close (fd) != 0)
    {
        error = "writing '" + target + "' failed: " + systemMessage (errno);
        fd = -1;
        discard ();
        return false;
    }
    // The descriptor is closed at this point, so it is cleared before discard runs.
    fd = -1;
    if (::rename (temporary.c_str (), target.c_str ()) != 0)
    {
        error = "cannot replace '" + target + "': " + systemMessage (errno);
        discard ();
        return false;
    }
    // After the rename the name belongs to the target, so it is cleared to keep the destructor's
    // discard from unlinking it.
    temporary.clear ();
    return true;
}

void OutputFile::discard ()
{
    // Every field ends up reset, so calling discard again does nothing.
    if (fd >= 0)
        ::close (fd);
    fd = -1;
    if (!temporary.empty ())
        ::unlink (temporary.c_str ());
    temporary.clear ();
}

} // namespace vmeqrender

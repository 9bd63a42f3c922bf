// Ardour 7's VST3 scanner, the program Ardour runs on every bundle before it offers a plug-in,
// run on the built bundle. Skipped (not failed) where Ardour is not installed, and in the
// sanitizer build, whose module needs a sanitizer runtime that the scanner does not load.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";

std::string shellQuote (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

std::vector<std::string> filesBelow (const std::string& dir)
{
    std::vector<std::string> found;
    std::unique_ptr<DIR, int (*) (DIR*)> d (opendir (dir.c_str ()), closedir);
    if (!d)
        return found;
    while (auto* entry = readdir (d.get ()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (stat (path.c_str (), &st) != 0)
            continue;
        if (S_ISDIR (st.st_mode))
            for (auto& inner : filesBelow (path))
                found.push_back (inner);
        else
            found.push_back (path);
    }
    return found;
}

std::string readFile (const std::string& path)
{
    std::ifstream in (path);
    std::ostringstream text;
    text << in.rdbuf ();
    return text.str ();
}

TEST (ArdourScanner, AcceptsTheBundleAndCachesBothClasses)
{
    if (VMEQ_SANITIZED)
        GTEST_SKIP () << "sanitizer build: the scanner cannot load an instrumented module";
    if (access (kScanner, X_OK) != 0)
        GTEST_SKIP () << kScanner << " is not installed (Debian package ardour); scanner check skipped";

    char pattern[] = "/tmp/vmeq-scan-XXXXXX";
    ASSERT_NE (mkdtemp (pattern), nullptr);
    const std::string home = pattern;
    const std::string cache = home + "/cache";
    const std::string command = "env HOME=" + shellQuote (home) + " XDG_CACHE_HOME=" + shellQuote (cache) +
                                " XDG_CONFIG_HOME=" + shellQuote (home + "/config") +
                                " LD_LIBRARY_PATH=/usr/lib/ardour7 " + kScanner + " -v -f " +
                                shellQuote (VMEQ_BUNDLE_PATH) + " 2>&1";
    std::string output;
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str (), "r"), pclose);
    ASSERT_TRUE (pipe);
    char buffer[4096];
    size_t n = 0;
    while ((n = fread (buffer, 1, sizeof (buffer), pipe.get ())) > 0)
        output.append (buffer, n);
    const int status = pclose (pipe.release ());
    ASSERT_TRUE (WIFEXITED (status)) << output;
    EXPECT_EQ (WEXITSTATUS (status), 0) << output;
    std::cout << "[scanner] " << output << std::endl;

    std::string cached;
    for (const auto& file : filesBelow (cache + "/ardour7/vst"))
        if (file.size () > 4 && file.compare (file.size () - 4, 4, ".v3i") == 0)
            cached += readFile (file);
    ASSERT_FALSE (cached.empty ()) << "no .v3i cache file written\n" << output;
    std::cout << "[cache] " << cached << std::endl;
    for (const char* expected : {"Velmora EQ", "tolvane", "Fx", "VST 3.7.9", "n-inputs=\"2\"",
                                 "n-outputs=\"2\""})
        EXPECT_NE (cached.find (expected), std::string::npos) << "cache lacks " << expected << "\n" << cached;

    std::system (("rm -rf " + shellQuote (home)).c_str ());
}

} // namespace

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
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fixed install path of the scanner. When this file is not executable the test is skipped rather
// than failed.
const char* const kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";

// Wraps text in single quotes for the shell and turns each quote inside into '\'' (close, escaped
// quote, reopen). For example, "it's" becomes 'it'\''s', so paths with spaces or quotes reach the
// command as one word.
std::string shellQuote (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

// Recursively collects every non-directory entry below dir as a dir/name path. A dir that cannot
// be opened gives an empty list, and entries whose stat fails are skipped. stat follows symbolic
// links, so a link to a directory is descended into.
std::vector<std::string> filesBelow (const std::string& dir)
{
    std::vector<std::string> found;
    // The closedir deleter runs when d leaves scope, including on the early return below.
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

/// The attributes of the first <element ...> in xml (no entity decoding: our values have none).
std::map<std::string, std::string> attributesOf (const std::string& xml, const std::string& element)
{
    std::map<std::string, std::string> attributes;
    const size_t start = xml.find ("<" + element + " ");
    if (start == std::string::npos)
        return attributes;
    const size_t end = xml.find ('>', start);
    // pos skips the '<', the element name and the space. For "<VST3Info name=...", start points at
    // '<' and pos = start + 8 + 2 lands on the 'n' of name.
    size_t pos = start + element.size () + 2;
    while (pos < end)
    {
        // Each pass reads one key="value" pair. A =" found beyond this tag's '>' belongs to later
        // markup and ends the loop.
        const size_t eq = xml.find ("=\"", pos);
        if (eq == std::string::npos || eq > end)
            break;
        const size_t close = xml.find ('"', eq + 2);
        // The key runs back to the last space before the '=', so keys cannot contain spaces. A
        // repeated key overwrites the earlier one in the map.
        size_t keyStart = xml.find_last_of (' ', eq) + 1;
        attributes[xml.substr (keyStart, eq - keyStart)] = xml.substr (eq + 2, close - eq - 2);
        pos = close + 1;
    }
    return attributes;
}

TEST (ArdourScanner, AcceptsTheBundleAndCachesBothClasses)
{
    if (VMEQ_SANITIZED)
        GTEST_SKIP () << "sanitizer build: the scanner cannot load an instrumented module";
    if (access (kScanner, X_OK) != 0)
        GTEST_SKIP () << kScanner << " is not installed (Debian package ardour); scanner check skipped";

    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
    // directory's name. A fresh directory per run keeps parallel runs apart.
    char pattern[] = "/tmp/vmeq-scan-XXXXXX";
    ASSERT_NE (mkdtemp (pattern), nullptr);
    const std::string home = pattern;
    const std::string cache = home + "/cache";
    // HOME and the XDG variables point into the temporary directory, so the scanner writes its
    // cache there rather than into the user's home. stderr is merged into the captured output so
    // that failure messages show everything.
    const std::string command = "env HOME=" + shellQuote (home) + " XDG_CACHE_HOME=" + shellQuote (cache) +
                                " XDG_CONFIG_HOME=" + shellQuote (home + "/config") +
                                " LD_LIBRARY_PATH=/usr/lib/ardour7 " + kScanner + " -v -f " +
                                shellQuote (VMEQ_BUNDLE_PATH) + " 2>&1";
    std::string output;
    // pclose is the deleter, so the pipe is closed even if an assertion returns early.
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str (), "r"), pclose);
    ASSERT_TRUE (pipe);
    char buffer[4096];
    size_t n = 0;
    while ((n = fread (buffer, 1, sizeof (buffer), pipe.get ())) > 0)
        output.append (buffer, n);
    // release hands the pipe to an explicit pclose because its status is needed for the exit
    // checks. Without release, the deleter would close the pipe a second time.
    const int status = pclose (pipe.release ());
    ASSERT_TRUE (WIFEXITED (status)) << output;
    EXPECT_EQ (WEXITSTATUS (status), 0) << output;
    std::cout << "[scanner] " << output << std::endl;

    EXPECT_NE (output.find ("Class count: 2"), std::string::npos) << output;
    EXPECT_NE (output.find ("Class: 0 'Velmora EQ' 'Audio Module Class'"), std::string::npos) << output;
    EXPECT_NE (output.find ("Found Plugin: Velmora EQ"), std::string::npos) << output;

    std::string cached;
    // Every file ending in .v3i below the scanner's cache folder is concatenated. The test needs
    // at least one such file, not a particular name.
    for (const auto& file : filesBelow (cache + "/ardour7/vst"))
        if (file.size () > 4 && file.compare (file.size () - 4, 4, ".v3i") == 0)
            cached += readFile (file);
    ASSERT_FALSE (cached.empty ()) << "no .v3i cache file written\n" << output;
    std::cout << "[cache] " << cached << std::endl;

    // Only the first VST3Info element is read, so if several cache files were concatenated, the
    // first one decides.
    const auto info = attributesOf (cached, "VST3Info");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"name", "Velmora EQ"},   {"vendor", "tolvane"}, {"category", "Fx"},
        {"version", "1.1.2.0"},   {"sdk-version", "VST 3.7.9"},
        {"n_inputs", "2"},        {"n_outputs", "2"},    {"n_aux_inputs", "0"},
        {"n_aux_outputs", "0"},   {"n_midi_inputs", "0"}, {"n_midi_outputs", "0"}};
    // A missing key is fatal, so it->second is never read from end(). A wrong value is only
    // reported and the loop goes on.
    for (const auto& [key, value] : expected)
    {
        auto it = info.find (key);
        ASSERT_NE (it, info.end ()) << "cache lacks " << key << "\n" << cached;
        EXPECT_EQ (it->second, value) << key;
    }

    // Removes the temporary home together with everything the scanner wrote into it.
    std::system (("rm -rf " + shellQuote (home)).c_str ());
}

} // namespace

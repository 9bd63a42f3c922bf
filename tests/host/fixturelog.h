#pragma once
// Keeps a fixture module loaded beside the host's own handle, so that a test can read the
// module's call log even after the host unloaded it, and make one named step fail.

#include <dlfcn.h>
#include <sstream>
#include <string>
#include <vector>

class FixtureLog
{
public:
    explicit FixtureLog (const char* modulePath) : handle (dlopen (modulePath, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle)
            return;
        logFunction = reinterpret_cast<const char* (*) ()> (dlsym (handle, "vmeqtest_log"));
        clearFunction = reinterpret_cast<void (*) ()> (dlsym (handle, "vmeqtest_clear"));
        failFunction = reinterpret_cast<void (*) (const char*)> (dlsym (handle, "vmeqtest_fail_at"));
        entryFunction = reinterpret_cast<int (*) ()> (dlsym (handle, "vmeqtest_entry_count"));
        clear ();
        failAt ("");
    }
    ~FixtureLog ()
    {
        if (handle)
        {
            failAt ("");
            dlclose (handle);
        }
    }
    FixtureLog (const FixtureLog&) = delete;
    FixtureLog& operator= (const FixtureLog&) = delete;

    bool loaded () const { return handle && logFunction && clearFunction && failFunction && entryFunction; }
    void clear () { if (clearFunction) clearFunction (); }
    void failAt (const char* step) { if (failFunction) failFunction (step); }
    int entryCount () const { return entryFunction ? entryFunction () : -1; }

    /// The calls logged since the last clear, one per element.
    std::vector<std::string> lines () const
    {
        std::vector<std::string> result;
        if (!logFunction)
            return result;
        std::istringstream text (logFunction ());
        for (std::string line; std::getline (text, line);)
            result.push_back (line);
        return result;
    }
    /// The logged calls whose text starts with prefix.
    std::vector<std::string> linesStartingWith (const std::string& prefix) const
    {
        std::vector<std::string> result;
        for (const auto& line : lines ())
            if (line.compare (0, prefix.size (), prefix) == 0)
                result.push_back (line);
        return result;
    }

private:
    void* handle;
    const char* (*logFunction) () = nullptr;
    void (*clearFunction) () = nullptr;
    void (*failFunction) (const char*) = nullptr;
    int (*entryFunction) () = nullptr;
};

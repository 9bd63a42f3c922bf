// The module's dynamic symbol table and its three entry points, loaded as a host loads it.

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

/// Names of the symbols the module defines in its dynamic table.
std::set<std::string> definedDynamicSymbols (const std::string& path)
{
    std::set<std::string> names;
    // nm -D lists the dynamic symbol table, and --defined-only leaves out the symbols the module
    // imports. stderr is discarded, so a failing command just yields no lines and an empty set.
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str (), "r"), pclose);
    if (!pipe)
        return names;
    char line[1024];
    // Each line is read as address, type letter and name. A line that does not yield all three
    // fields is skipped.
    while (fgets (line, sizeof (line), pipe.get ()))
    {
        std::istringstream fields (line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert (name);
    }
    return names;
}

TEST (Module, ExportsOnlyTheThreeEntryPoints)
{
    // This is set equality: any extra exported symbol fails the test, and so does a missing entry
    // point.
    EXPECT_EQ (definedDynamicSymbols (VMEQ_MODULE_PATH),
               (std::set<std::string> {"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

class LoadedModule : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // Unlike the factory tests, each test here opens the module itself with lazy binding and
        // closes it again in TearDown.
        handle = dlopen (VMEQ_MODULE_PATH, RTLD_LAZY | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror ();
        entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        exit = reinterpret_cast<bool (*) ()> (dlsym (handle, "ModuleExit"));
        getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"));
        // A fatal failure here keeps the test body from calling through null pointers.
        ASSERT_TRUE (entry && exit && getFactory);
    }
    void TearDown () override
    {
        if (handle)
            dlclose (handle);
    }

    void* handle = nullptr;
    bool (*entry) (void*) = nullptr;
    bool (*exit) () = nullptr;
    GetFactoryProc getFactory = nullptr;
};

TEST_F (LoadedModule, EntryIsCountedAndBalancedByExit)
{
    // Entries are counted: two entries need two exits, and only then is an unmatched exit refused.
    EXPECT_TRUE (entry (handle));
    EXPECT_TRUE (entry (handle));
    EXPECT_TRUE (exit ());
    EXPECT_TRUE (exit ());
    EXPECT_FALSE (exit ()) << "an exit without an entry is refused";
}

TEST_F (LoadedModule, FactoryIsASingletonUntilItsLastRelease)
{
    ASSERT_TRUE (entry (handle));
    Steinberg::IPluginFactory* first = getFactory ();
    ASSERT_NE (first, nullptr);
    Steinberg::IPluginFactory* second = getFactory ();
    EXPECT_EQ (first, second);
    // The second release leaves one reference, the one held through first. The last release
    // returns zero and destroys the factory.
    EXPECT_EQ (second->release (), 1u);
    EXPECT_EQ (first->release (), 0u);

    // After the last release, a new factory is built with the full class list and factory
    // information.
    Steinberg::IPluginFactory* renewed = getFactory ();
    ASSERT_NE (renewed, nullptr);
    EXPECT_EQ (renewed->countClasses (), 2);
    Steinberg::PFactoryInfo info;
    EXPECT_EQ (renewed->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "tolvane");
    renewed->release ();
    // Balances the entry at the start of the test.
    EXPECT_TRUE (exit ());
}

} // namespace

// ModuleEntry/ModuleExit: counted entry, the handle, initialisers and terminators in priority
// order.

#include "public.sdk/source/main/moduleinit.h"

#include <gtest/gtest.h>

#include <string>

extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit (void);

namespace vst3test {
namespace {

std::string& trace ()
{
    static std::string text;
    return text;
}

// Registered out of order on purpose; equal priorities keep their registration order.
Steinberg::ModuleInitializer lateInit ([] { trace () += "i9 "; }, 9);
Steinberg::ModuleInitializer earlyInit ([] { trace () += "i1 "; }, 1);
Steinberg::ModuleInitializer defaultInitA ([] { trace () += "iA "; });
Steinberg::ModuleInitializer defaultInitB ([] { trace () += "iB "; });
Steinberg::ModuleTerminator lateTerm ([] { trace () += "t5 "; }, 5);
Steinberg::ModuleTerminator earlyTerm ([] { trace () += "t0 "; }, 0);

TEST (ModuleEntry, CountsEntriesAndRunsInitAndTermOnce)
{
    int handle = 0;
    trace ().clear ();
    ASSERT_TRUE (ModuleEntry (&handle));
    EXPECT_EQ (trace (), "i1 i9 iA iB ");
    EXPECT_EQ (Steinberg::getPlatformModuleHandle (), &handle);

    int other = 0;
    EXPECT_TRUE (ModuleEntry (&other)); // second entry: no new init, handle kept
    EXPECT_EQ (trace (), "i1 i9 iA iB ");
    EXPECT_EQ (Steinberg::getPlatformModuleHandle (), &handle);

    EXPECT_TRUE (ModuleExit ());
    EXPECT_EQ (trace (), "i1 i9 iA iB ");
    EXPECT_EQ (Steinberg::getPlatformModuleHandle (), &handle);

    EXPECT_TRUE (ModuleExit ());
    EXPECT_EQ (trace (), "i1 i9 iA iB t0 t5 ");
    EXPECT_EQ (Steinberg::getPlatformModuleHandle (), nullptr);
}

TEST (ModuleEntry, StrayExitIsRefusedAndDoesNotBlockTheNextEntry)
{
    trace ().clear ();
    EXPECT_FALSE (ModuleExit ());
    EXPECT_EQ (trace (), "");
    int handle = 0;
    ASSERT_TRUE (ModuleEntry (&handle));
    EXPECT_EQ (trace (), "i1 i9 iA iB "); // a fresh entry initialises again
    EXPECT_TRUE (ModuleExit ());
}

} // namespace
} // namespace vst3test

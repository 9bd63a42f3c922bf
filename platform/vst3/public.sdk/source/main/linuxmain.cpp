// The Linux module entry points. The host calls ModuleEntry with the dlopen handle before
// GetPluginFactory and ModuleExit before dlclose; both may come several times and are counted.

#include "pluginterfaces/base/fplatform.h"
#include "public.sdk/source/main/moduleinit.h"

/// The dlopen handle of this module between the first ModuleEntry and the last ModuleExit.
void* moduleHandle = nullptr;

namespace {
int entryCount = 0; // [main thread]
}

extern "C" {

/// [main thread] The first call records the handle and runs the module's initialisers.
SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle)
{
    if (++entryCount > 1)
        return true;
    moduleHandle = sharedLibraryHandle;
    return InitModule ();
}

/// [main thread] The call that balances the first ModuleEntry runs the terminators. An exit
/// without a matching entry returns false and leaves the count at zero, so that a later
/// ModuleEntry still initialises.
SMTG_EXPORT_SYMBOL bool ModuleExit (void)
{
    if (entryCount == 0)
        return false;
    if (--entryCount > 0)
        return true;
    moduleHandle = nullptr;
    return DeinitModule ();
}

} // extern "C"

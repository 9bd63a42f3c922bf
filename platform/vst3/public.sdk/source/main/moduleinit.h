#pragma once
// Work that runs when the host enters and leaves the module (ModuleEntry/ModuleExit on Linux):
// static objects register functions here; they run in ascending priority, and in registration
// order for equal priorities.

#include "pluginterfaces/base/ftypes.h"

#include <functional>
#include <limits>

namespace Steinberg {

using ModuleInitFunction = std::function<void ()>;
using ModuleInitPriority = uint32;

constexpr ModuleInitPriority kDefaultModuleInitPriority =
    std::numeric_limits<ModuleInitPriority>::max () / 2;

/// Declare as a static object: runs func when the module is entered (first ModuleEntry).
struct ModuleInitializer
{
    explicit ModuleInitializer (ModuleInitFunction&& func,
                                ModuleInitPriority priority = kDefaultModuleInitPriority);
};

/// Declare as a static object: runs func when the module is left (last ModuleExit).
struct ModuleTerminator
{
    explicit ModuleTerminator (ModuleInitFunction&& func,
                               ModuleInitPriority priority = kDefaultModuleInitPriority);
};

/// On Linux the handle that dlopen returned for this module, as given to ModuleEntry; nullptr
/// outside ModuleEntry..ModuleExit.
using PlatformModuleHandle = void*;
PlatformModuleHandle getPlatformModuleHandle ();

} // namespace Steinberg

/// [main thread] Run every initializer. Called by the first ModuleEntry.
bool InitModule ();
/// [main thread] Run every terminator. Called by the last ModuleExit.
bool DeinitModule ();

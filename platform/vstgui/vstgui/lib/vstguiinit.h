#pragma once
// Library start-up: the module calls init with its platform handle (on Linux the handle that
// dlopen returned) before any view exists, and exit when it unloads.

namespace VSTGUI {

using PlatformInstanceHandle = void*;

/// [main thread] Records the module handle; the platform layer finds the module's resource
/// folder (Contents/Resources of the bundle) from it.
void init (PlatformInstanceHandle instance);
/// [main thread]
void exit ();

/// The handle given to init, or nullptr.
PlatformInstanceHandle getPlatformInstanceHandle ();

} // namespace VSTGUI

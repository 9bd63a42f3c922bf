/*
 * Keeps init's handle in one file-local variable; exit clears it, and getPlatformInstanceHandle
 * returns it.
 */
#include "vstgui/lib/vstguiinit.h"

namespace VSTGUI {

namespace {
PlatformInstanceHandle gInstance = nullptr;
}

void init (PlatformInstanceHandle instance) { gInstance = instance; }

void exit () { gInstance = nullptr; }

PlatformInstanceHandle getPlatformInstanceHandle () { return gInstance; }

} // namespace VSTGUI

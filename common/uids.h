#pragma once
// The two class identifiers under which the factory registers the plug-in's classes.
// Hosts find the classes by them: never change them.

#include "pluginterfaces/base/funknown.h"

namespace tolvane {

extern const Steinberg::FUID ProcessorUID;
extern const Steinberg::FUID ControllerUID;

} // namespace tolvane

#pragma once
// The plug-in's parameters as --help lists them: title, unit, range or entries, and the value the
// parameter starts with when the plug-in is created, all from the controller's own value texts.

#include "host/plugininstance.h"

#include <string>

namespace vmeqrender {

/// One line per parameter: "  Band1_In  Off | On  On (registered default Off)". The starting
/// value is the controller's after it was given the processor's state, as a host gives it at
/// insertion; the registered default is named where it differs. [main thread]
std::string parameterList (vmeqhost::PluginInstance& instance);

} // namespace vmeqrender

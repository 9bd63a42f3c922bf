#pragma once
// The plug-in's parameters as --help lists them: title, unit, range and default from the
// controller's own value texts.

#include "host/plugininstance.h"

#include <string>

namespace vmeqrender {

/// One line per parameter: "  Band1_Hz   Hz   20.0 .. 41000.0   default 80.0", list parameters
/// with their entries. [main thread]
std::string parameterList (vmeqhost::PluginInstance& instance);

} // namespace vmeqrender

#pragma once
// Text conversions between the UTF-16 strings of the VST3 interfaces and UTF-8.

#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace vmeqhost {

/// UTF-8 of a zero-terminated UTF-16 string of at most maxUnits code units. [any thread]
std::string toUtf8 (const Steinberg::char16* text, size_t maxUnits = 4096);

/// UTF-16 of a UTF-8 string (invalid bytes become U+FFFD). [any thread]
std::u16string toUtf16 (const std::string& text);

/// Copies text into a String128-sized buffer, cut to 127 code units and zero-terminated. [any thread]
void copyToString128 (const std::string& text, Steinberg::Vst::String128 target);

} // namespace vmeqhost

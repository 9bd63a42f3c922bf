#pragma once
// Colour literals of a UI description: "#rrggbb" (opaque) or "#rrggbbaa", hex digits in either case.

#include "vstgui/lib/ccolor.h"
#include <string>

namespace VSTGUI {
namespace detail {

/// False (color untouched) unless text is exactly '#' and six or eight hex digits.
bool parseColorLiteral (const std::string& text, CColor& color);
/// "#rrggbbaa" in lower case.
std::string colorLiteral (const CColor& color);

} // namespace detail
} // namespace VSTGUI

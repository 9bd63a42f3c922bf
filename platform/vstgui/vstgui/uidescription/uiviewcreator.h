#pragma once
// Conversions the view creators share: colours, bitmaps and fonts between description text and
// objects, resolved through the UI description's named resources.

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/vstguifwd.h"
#include "vstgui/uidescription/detail/uiviewcreatorattributes.h"
#include <string>

namespace VSTGUI {

class IUIDescription;

namespace UIViewCreator {

/// Text to colour: no text fails; an empty text is the fully transparent colour; otherwise a
/// colour name of the description or a literal "#rrggbb" / "#rrggbbaa" (through the description
/// when there is one). False (color untouched) when it resolves to nothing.
bool stringToColor (const std::string* value, CColor& color, const IUIDescription* desc);
/// Colour to text: the description's name for exactly this colour, else "#rrggbbaa" (lower case).
bool colorToString (const CColor& color, std::string& string, const IUIDescription* desc);

/// The description's bitmap of that name; false when there is none.
bool stringToBitmap (const std::string* value, CBitmap*& bitmap, const IUIDescription* desc);
/// The description's name of the bitmap; false when it has none.
bool bitmapToString (CBitmap* bitmap, std::string& string, const IUIDescription* desc);
/// The description's name of the font; false when it has none.
bool fontToString (CFontRef font, std::string& string, const IUIDescription* desc);

} // namespace UIViewCreator
} // namespace VSTGUI

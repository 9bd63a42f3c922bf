/*
 * Converts colours, bitmaps and fonts between description text and objects for the view creators.
 * Colour literals are parsed and formatted in the detail namespace, while the UIViewCreator
 * functions ask the description for a named resource first and fall back to a literal only where
 * shown.
 */
#include "vstgui/uidescription/uiviewcreator.h"
#include "vstgui/uidescription/detail/parsecolor.h"
#include "vstgui/uidescription/iuidescription.h"

#include <cstdio>

namespace VSTGUI {

namespace detail {

namespace {
// Returns the value of one hex digit in either case, or -1 for any other character; the caller
// treats -1 as a parse failure.
int hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool parseColorLiteral (const std::string& text, CColor& color)
{
    // Only "#" followed by six or eight characters gets past this check, so "#ff8000" (size 7)
    // passes and "#f80" fails; the size check also makes text[0] safe.
    if ((text.size () != 7 && text.size () != 9) || text[0] != '#')
        return false;
    // Alpha starts at 255, so a six-digit literal is opaque.
    uint8_t channels[4] = {0, 0, 0, 255};
    // Each pass reads one pair of digits. For size 7 it runs i = 0..2 and stops when 1 + 2*3
    // reaches 7; for size 9 it also fills alpha. For example, "#ff8000" gives 255, 128, 0, 255.
    for (size_t i = 0; 1 + 2 * i < text.size (); ++i)
    {
        const int high = hexDigit (text[1 + 2 * i]);
        const int low = hexDigit (text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = static_cast<uint8_t> (high * 16 + low);
    }
    // color is written only after every pair has parsed, so a failure leaves it unchanged.
    color = CColor (channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string colorLiteral (const CColor& color)
{
    char text[10];
    // Always writes eight lower-case digits including alpha, which exactly fills the buffer with
    // "#" and the terminator; opaque orange becomes "#ff8000ff".
    std::snprintf (text, sizeof (text), "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
    return text;
}

} // namespace detail

namespace UIViewCreator {

bool stringToColor (const std::string* value, CColor& color, const IUIDescription* desc)
{
    if (!value)
        return false;
    if (value->empty ())
    {
        color = kTransparentCColor;
        return true;
    }
    // With a description, the result is whatever its getColor gives; the literal parser runs only
    // when there is no description.
    if (desc)
        return desc->getColor (value->c_str (), color);
    return detail::parseColorLiteral (*value, color);
}

bool colorToString (const CColor& color, std::string& string, const IUIDescription* desc)
{
    // Always succeeds: a name the description knows for this exact colour wins, otherwise the
    // literal form is used.
    const char* name = desc ? desc->lookupColorName (color) : nullptr;
    string = name ? std::string (name) : detail::colorLiteral (color);
    return true;
}

bool stringToBitmap (const std::string* value, CBitmap*& bitmap, const IUIDescription* desc)
{
    // Bitmaps exist only as named resources of a description; on failure bitmap is left as it was.
    if (!value || !desc)
        return false;
    CBitmap* found = desc->getBitmap (value->c_str ());
    if (!found)
        return false;
    bitmap = found;
    return true;
}

bool bitmapToString (CBitmap* bitmap, std::string& string, const IUIDescription* desc)
{
    // Gives false with string unchanged when there is no bitmap, no description or no name for it.
    const char* name = (bitmap && desc) ? desc->lookupBitmapName (bitmap) : nullptr;
    if (!name)
        return false;
    string = name;
    return true;
}

bool fontToString (CFontRef font, std::string& string, const IUIDescription* desc)
{
    const char* name = (font && desc) ? desc->lookupFontName (font) : nullptr;
    if (!name)
        return false;
    string = name;
    return true;
}

} // namespace UIViewCreator
} // namespace VSTGUI

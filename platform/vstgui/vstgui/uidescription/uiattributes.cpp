/*
 * Stores a UI element's attributes as name-to-text pairs in a std::map and converts between that
 * text and doubles, flags, int32s, points, rects and string lists. Setters format a value with the
 * matching to-string helper and store the text. Getters look up the text and parse it with the
 * matching string-to helper; these helpers share parseWhole, trimmed and splitAtCommas. Each
 * parser writes its output only after the whole text has parsed, so a failed getter leaves the
 * caller's variable unchanged.
 */
#include "vstgui/uidescription/uiattributes.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace VSTGUI {

namespace {

// Numbers in a description never depend on the host's locale: a German host must read "1.5".
template <typename T>
bool parseWhole (const std::string& text, T& value)
{
    std::istringstream stream (text);
    stream.imbue (std::locale::classic ());
    T parsed {};
    // The extraction skips leading blanks. For "1,5" it reads 1 and stops at the comma, and the
    // end check below then refuses the text.
    stream >> parsed;
    if (stream.fail ())
        return false;
    // Trailing blanks are allowed, but anything else after the number makes the parse fail, so
    // "12px" is refused.
    stream >> std::ws;
    if (!stream.eof ())
        return false;
    value = parsed;
    return true;
}

// Strips spaces, tabs, CR and LF at both ends. An all-blank text gives an empty string.
std::string trimmed (const std::string& text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of (" \t\r\n");
    return text.substr (first, last - first + 1);
}

// Always yields at least one part. "" gives one empty part, "a,,b" gives three parts with an empty
// middle one, and "12, 34" gives "12" and "34".
std::vector<std::string> splitAtCommas (const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        const auto comma = text.find (',', start);
        parts.push_back (trimmed (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

// Succeeds only when the text has exactly count parts and each part is a finite number, so "1, 2,
// 3" read as a point fails. values may be partly written on failure, which is why callers pass
// local arrays.
bool numbersFromCommaList (const std::string& text, size_t count, double* values)
{
    const auto parts = splitAtCommas (text);
    if (parts.size () != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!UIAttributes::stringToDouble (parts[i], values[i]))
            return false;
    return true;
}

} // namespace

UIAttributes::UIAttributes (const char* const* nameValuePairs)
{
    if (!nameValuePairs)
        return;
    // Stops at the first null name or null value, so an odd trailing name is dropped. A repeated
    // name keeps its last value.
    for (size_t i = 0; nameValuePairs[i] && nameValuePairs[i + 1]; i += 2)
        attributes[nameValuePairs[i]] = nameValuePairs[i + 1];
}

bool UIAttributes::hasAttribute (const std::string& name) const { return attributes.count (name) != 0; }

const std::string* UIAttributes::getAttributeValue (const std::string& name) const
{
    const auto it = attributes.find (name);
    return it == attributes.end () ? nullptr : &it->second;
}

void UIAttributes::setAttribute (const std::string& name, const std::string& value) { attributes[name] = value; }
void UIAttributes::setAttribute (const std::string& name, std::string&& value) { attributes[name] = std::move (value); }
void UIAttributes::removeAttribute (const std::string& name) { attributes.erase (name); }

void UIAttributes::addAttributes (const UIAttributes& other)
{
    for (const auto& entry : other.attributes)
        attributes[entry.first] = entry.second;
}

void UIAttributes::setDoubleAttribute (const std::string& name, double value)
{
    setAttribute (name, doubleToString (value));
}

bool UIAttributes::getDoubleAttribute (const std::string& name, double& value) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToDouble (*text, value);
}

void UIAttributes::setBooleanAttribute (const std::string& name, bool value) { setAttribute (name, boolToString (value)); }

bool UIAttributes::getBooleanAttribute (const std::string& name, bool& value) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToBool (*text, value);
}

void UIAttributes::setIntegerAttribute (const std::string& name, int32_t value)
{
    // For integers std::to_string does not depend on the locale, so no imbue is needed here.
    setAttribute (name, std::to_string (value));
}

bool UIAttributes::getIntegerAttribute (const std::string& name, int32_t& value) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToInteger (*text, value);
}

void UIAttributes::setPointAttribute (const std::string& name, const CPoint& p) { setAttribute (name, pointToString (p)); }

bool UIAttributes::getPointAttribute (const std::string& name, CPoint& p) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToPoint (*text, p);
}

void UIAttributes::setRectAttribute (const std::string& name, const CRect& r) { setAttribute (name, rectToString (r)); }

bool UIAttributes::getRectAttribute (const std::string& name, CRect& r) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToRect (*text, r);
}

void UIAttributes::setStringArrayAttribute (const std::string& name, const StringArray& values)
{
    setAttribute (name, stringArrayToString (values));
}

bool UIAttributes::getStringArrayAttribute (const std::string& name, StringArray& values) const
{
    const auto* text = getAttributeValue (name);
    return text && stringToStringArray (*text, values);
}

std::string UIAttributes::doubleToString (double value, uint32_t precision)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic ());
    // With the default precision of 6, 1.0 gives "1", 0.25 gives "0.25" and 1234567 gives
    // "1.23457e+06".
    stream.precision (static_cast<std::streamsize> (precision));
    stream << value;
    return stream.str ();
}

std::string UIAttributes::boolToString (bool value) { return value ? "true" : "false"; }

std::string UIAttributes::pointToString (const CPoint& p) { return doubleToString (p.x) + ", " + doubleToString (p.y); }

std::string UIAttributes::rectToString (const CRect& r)
{
    return doubleToString (r.left) + ", " + doubleToString (r.top) + ", " + doubleToString (r.right) + ", " +
           doubleToString (r.bottom);
}

std::string UIAttributes::stringArrayToString (const StringArray& values)
{
    std::string result;
    for (size_t i = 0; i < values.size (); ++i)
    {
        if (i)
            result += ',';
        result += values[i];
    }
    return result;
}

bool UIAttributes::stringToDouble (const std::string& text, double& value)
{
    double parsed = 0.;
    // Non-finite results such as infinity are refused even when the stream produced them.
    if (!parseWhole (text, parsed) || !std::isfinite (parsed))
        return false;
    value = parsed;
    return true;
}

bool UIAttributes::stringToBool (const std::string& text, bool& value)
{
    // The text is compared exactly, with no trimming or case folding, so " true" and "True" fail.
    if (text == "true")
        value = true;
    else if (text == "false")
        value = false;
    else
        return false;
    return true;
}

bool UIAttributes::stringToInteger (const std::string& text, int32_t& value)
{
    // The text is read as long long, so values just outside int32 still parse and the range check
    // then refuses them: "3000000000" fails and "-2147483648" passes.
    long long parsed = 0;
    if (!parseWhole (text, parsed) || parsed < std::numeric_limits<int32_t>::min () ||
        parsed > std::numeric_limits<int32_t>::max ())
        return false;
    value = static_cast<int32_t> (parsed);
    return true;
}

bool UIAttributes::stringToPoint (const std::string& text, CPoint& p)
{
    double v[2];
    if (!numbersFromCommaList (text, 2, v))
        return false;
    p (v[0], v[1]);
    return true;
}

bool UIAttributes::stringToRect (const std::string& text, CRect& r)
{
    double v[4];
    if (!numbersFromCommaList (text, 4, v))
        return false;
    r (v[0], v[1], v[2], v[3]);
    return true;
}

bool UIAttributes::stringToStringArray (const std::string& text, StringArray& values)
{
    StringArray parts;
    // Always succeeds. A blank text gives an empty array rather than one empty part; otherwise "a,
    // b" gives "a" and "b".
    if (!trimmed (text).empty ())
        parts = splitAtCommas (text);
    values = std::move (parts);
    return true;
}

} // namespace VSTGUI

#pragma once
// UIAttributes: the attributes of one element of a UI description, name -> text, with typed
// getters and setters and the text forms the description files use ("12, 34" for a point,
// "true"/"false" for a flag, numbers in the classic locale).

#include "vstgui/lib/cpoint.h"
#include "vstgui/lib/crect.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VSTGUI {

class UIAttributes
{
public:
    using StringArray = std::vector<std::string>;
    using Map = std::map<std::string, std::string>;
    using const_iterator = Map::const_iterator;

    UIAttributes () = default;
    /// From an Expat-style list: name, value, name, value, ..., nullptr (may itself be nullptr).
    explicit UIAttributes (const char* const* nameValuePairs);

    // Raw text [UI thread]
    bool hasAttribute (const std::string& name) const;
    /// The attribute's text, or nullptr when it is absent. Valid until the attribute changes.
    const std::string* getAttributeValue (const std::string& name) const;
    void setAttribute (const std::string& name, const std::string& value);
    void setAttribute (const std::string& name, std::string&& value);
    void removeAttribute (const std::string& name);
    /// Copies every attribute of other, replacing those of the same name.
    void addAttributes (const UIAttributes& other);
    size_t size () const { return attributes.size (); }
    bool empty () const { return attributes.empty (); }
    const_iterator begin () const { return attributes.begin (); }
    const_iterator end () const { return attributes.end (); }

    // Typed access. A getter answers false, and leaves its output alone, when the attribute is
    // absent or its text does not parse.
    void setDoubleAttribute (const std::string& name, double value);
    bool getDoubleAttribute (const std::string& name, double& value) const;
    void setBooleanAttribute (const std::string& name, bool value);
    /// Only the exact texts "true" and "false" parse.
    bool getBooleanAttribute (const std::string& name, bool& value) const;
    void setIntegerAttribute (const std::string& name, int32_t value);
    bool getIntegerAttribute (const std::string& name, int32_t& value) const;
    void setPointAttribute (const std::string& name, const CPoint& p);
    bool getPointAttribute (const std::string& name, CPoint& p) const;
    void setRectAttribute (const std::string& name, const CRect& r);
    bool getRectAttribute (const std::string& name, CRect& r) const;
    void setStringArrayAttribute (const std::string& name, const StringArray& values);
    bool getStringArrayAttribute (const std::string& name, StringArray& values) const;

    // Text forms
    /// Like a classic-locale output stream at `precision` significant digits in general notation:
    /// no trailing zeros, "." as decimal point, exponent form below 1e-4 or from 10^precision.
    static std::string doubleToString (double value, uint32_t precision = 6);
    static std::string boolToString (bool value);
    /// "x, y".
    static std::string pointToString (const CPoint& p);
    /// "left, top, right, bottom".
    static std::string rectToString (const CRect& r);
    /// The values joined by ",".
    static std::string stringArrayToString (const StringArray& values);

    /// A finite number in the classic locale filling the whole text (blanks around it allowed).
    static bool stringToDouble (const std::string& text, double& value);
    /// "true" or "false", nothing else.
    static bool stringToBool (const std::string& text, bool& value);
    /// A decimal integer in the range of int32 filling the whole text (blanks around it allowed).
    static bool stringToInteger (const std::string& text, int32_t& value);
    /// Two numbers separated by exactly one comma.
    static bool stringToPoint (const std::string& text, CPoint& p);
    /// Four numbers separated by commas.
    static bool stringToRect (const std::string& text, CRect& r);
    /// Splits at every ","; blanks around each part are dropped. An empty text gives no parts.
    static bool stringToStringArray (const std::string& text, StringArray& values);

private:
    Map attributes;
};

} // namespace VSTGUI

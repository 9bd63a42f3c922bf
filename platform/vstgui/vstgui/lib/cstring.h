/*
 * Keeps UTF-8 text in a std::string and converts to and from the raw UTF8StringPtr type. A null
 * pointer, whether passed in or compared against, is treated as the empty string.
 */
#pragma once
// UTF8String: the owned UTF-8 text that views store and pass around.

#include "vstgui/lib/vstguibase.h"
#include <string>

namespace VSTGUI {

class UTF8String
{
public:
    // A null pointer gives an empty string rather than constructing std::string from null.
    UTF8String (UTF8StringPtr str = nullptr) : string (str ? str : "") {}
    UTF8String (const std::string& str) : string (str) {}
    UTF8String (std::string&& str) noexcept : string (std::move (str)) {}

    /// Bytes of the text (not characters).
    size_t length () const noexcept { return string.length (); }
    bool empty () const noexcept { return string.empty (); }
    UTF8StringPtr data () const noexcept { return string.data (); }
    const std::string& getString () const noexcept { return string; }
    // The returned pointer belongs to the held string and is valid only until that string is
    // changed or destroyed.
    operator UTF8StringPtr () const noexcept { return string.c_str (); }

    void assign (UTF8StringPtr str) { string = str ? str : ""; }
    void clear () noexcept { string.clear (); }

    UTF8String& operator+= (const UTF8String& other)
    {
        string += other.string;
        return *this;
    }
    UTF8String operator+ (const UTF8String& other) const { return UTF8String (string + other.string); }

    bool operator== (const UTF8String& other) const noexcept { return string == other.string; }
    bool operator!= (const UTF8String& other) const noexcept { return string != other.string; }
    // Null compares equal to empty text, so UTF8String () == nullptr is true.
    bool operator== (UTF8StringPtr other) const noexcept { return string == (other ? other : ""); }
    bool operator!= (UTF8StringPtr other) const noexcept { return !(*this == other); }

private:
    std::string string;
};

} // namespace VSTGUI

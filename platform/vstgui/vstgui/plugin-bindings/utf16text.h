#pragma once
// Text between the SDK's UTF-16 strings (String128, TChar*) and the GUI layer's UTF-8.

#include <string>

namespace VSTGUI {

/// The zero-terminated UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8 (const char16_t* text);
/// The UTF-8 text as UTF-16; a malformed byte becomes U+FFFD.
std::u16string utf8ToUtf16 (const std::string& text);

} // namespace VSTGUI

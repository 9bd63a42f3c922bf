/*
 * Converts between UTF-16 and UTF-8 by decoding the input into code points and re-encoding each
 * one with appendUtf8 or appendUtf16. Any unit or byte sequence that does not form a valid scalar
 * value becomes U+FFFD, and the conversion carries on past it instead of stopping.
 */
#include "vstgui/plugin-bindings/utf16text.h"

namespace VSTGUI {

namespace {

// Encodes one code point in 1 to 4 bytes; for example U+00E9 takes the two-byte branch:
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char> (c);
    else if (c < 0x800)
    {
        out += static_cast<char> (0xC0 | (c >> 6));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char> (0xE0 | (c >> 12));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char> (0xF0 | (c >> 18));
        out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
}

void appendUtf16 (std::u16string& out, char32_t c)
{
    if (c < 0x10000)
        out += static_cast<char16_t> (c);
    else
    {
        // Surrogate pair, for example U+1F600: minus 0x10000 gives 0xF600, so the high unit is
        // 0xD800|0x3D = 0xD83D and the low unit is 0xDC00|0x200 = 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t> (0xD800 | (c >> 10));
        out += static_cast<char16_t> (0xDC00 | (c & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::string utf16ToUtf8 (const char16_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text)
    {
        char32_t c = *text;
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // text[1] is at worst the terminator, since the current unit is non-zero; a terminator
            // fails the low-surrogate test, so c becomes U+FFFD and the loop then stops at the
            // terminator.
            const char32_t low = text[1];
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++text;
            }
            else
                c = kReplacement;
        }
        else if (c >= 0xDC00 && c <= 0xDFFF)
            c = kReplacement;
        appendUtf8 (out, c);
    }
    return out;
}

std::u16string utf8ToUtf16 (const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size ())
    {
        const auto b = static_cast<unsigned char> (text[i]);
        // extra is the number of continuation bytes implied by the lead byte's bit pattern; -1
        // marks a stray continuation byte or an invalid lead byte.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // Also rejects a sequence cut off by the end of the string, before any continuation byte
        // is read.
        bool ok = extra >= 0 && i + static_cast<size_t> (extra) < text.size ();
        for (int k = 1; ok && k <= extra; ++k)
        {
            const auto cont = static_cast<unsigned char> (text[i + static_cast<size_t> (k)]);
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms (C0 80 decodes to 0, below kMinimum[1] = 0x80), values above U+10FFFF and
        // encoded surrogates become U+FFFD; only the lead byte is skipped, so the bytes after it
        // are decoded afresh.
        if (!ok || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            appendUtf16 (out, kReplacement);
            ++i;
            continue;
        }
        appendUtf16 (out, c);
        i += static_cast<size_t> (extra) + 1;
    }
    return out;
}

} // namespace VSTGUI

/*
 * Converts between the UTF-16 text of the VST3 interfaces and UTF-8, putting U+FFFD in place of
 * malformed input instead of failing. toUtf8 joins surrogate pairs and encodes each code point
 * through appendUtf8. toUtf16 decodes lead and continuation bytes, and splits code points above
 * U+FFFF into surrogate pairs. copyToString128 runs toUtf16 and cuts the result to fit a String128
 * buffer.
 */
#include "host/hoststrings.h"

namespace vmeqhost {

namespace {

// Picks the 1- to 4-byte form by range; e.g. U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) =
// 0xC3 and then 0x80|0x29 = 0xA9.
void appendUtf8 (std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char> (cp);
    else if (cp < 0x800)
    {
        out += static_cast<char> (0xC0 | (cp >> 6));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char> (0xE0 | (cp >> 12));
        out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
    else
    {
        // From toUtf8 the largest value is 0x10000 + (0x3FF << 10) + 0x3FF = 0x10FFFF, so this
        // lead byte stays within 0xF4.
        out += static_cast<char> (0xF0 | (cp >> 18));
        out += static_cast<char> (0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
}

constexpr char32_t replacement = 0xFFFD;

} // namespace

std::string toUtf8 (const Steinberg::char16* text, size_t maxUnits)
{
    std::string out;
    if (!text)
        return out;
    for (size_t i = 0; i < maxUnits && text[i] != 0; ++i)
    {
        char32_t unit = static_cast<char16_t> (text[i]);
        // A high surrogate is joined only when its partner lies inside maxUnits; e.g. D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < maxUnits)
        {
            char32_t low = static_cast<char16_t> (text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                appendUtf8 (out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Any surrogate still alone here becomes U+FFFD: a low one, or a high one with no low one
        // after it.
        appendUtf8 (out, (unit >= 0xD800 && unit < 0xE000) ? replacement : unit);
    }
    return out;
}

std::u16string toUtf16 (const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size ())
    {
        auto byte = static_cast<unsigned char> (text[i]);
        char32_t cp = replacement;
        size_t length = 1;
        if (byte < 0x80)
            cp = byte;
        else if ((byte >> 5) == 0x6)
            length = 2, cp = byte & 0x1F;
        else if ((byte >> 4) == 0xE)
            length = 3, cp = byte & 0x0F;
        else if ((byte >> 3) == 0x1E)
            length = 4, cp = byte & 0x07;
        else
            length = 0;

        // A stray continuation byte, a byte of 0xF8 or above, or a sequence cut off by the end of
        // the text gives one U+FFFD, and decoding goes on at the next byte.
        if (length == 0 || i + length > text.size ())
        {
            out += static_cast<char16_t> (replacement);
            ++i;
            continue;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k)
        {
            auto next = static_cast<unsigned char> (text[i + k]);
            if ((next >> 6) != 0x2)
                valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // On a bad continuation byte only the lead byte is skipped, so the bytes after it are read
        // again as lead bytes.
        if (!valid || cp > 0x10FFFF)
        {
            out += static_cast<char16_t> (replacement);
            ++i;
            continue;
        }
        // Code points above U+FFFF are split into a pair; e.g. 0x1F600 - 0x10000 = 0xF600 gives
        // 0xD800 + 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out += static_cast<char16_t> (0xD800 + (cp >> 10));
            out += static_cast<char16_t> (0xDC00 + (cp & 0x3FF));
        }
        else
            out += static_cast<char16_t> (cp);
        i += length;
    }
    return out;
}

void copyToString128 (const std::string& text, Steinberg::Vst::String128 target)
{
    std::u16string wide = toUtf16 (text);
    // 127 units leave room for the terminating zero in the 128-unit buffer; the cut counts UTF-16
    // units, not characters.
    size_t count = wide.size () < 127 ? wide.size () : 127;
    for (size_t i = 0; i < count; ++i)
        target[i] = static_cast<Steinberg::Vst::TChar> (wide[i]);
    target[count] = 0;
}

} // namespace vmeqhost

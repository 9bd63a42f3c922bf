/*
 * Holds a colour as four plain bytes with exact equality, converts the channels to and from the
 * range 0..1, and names the common colours as compile-time constants.
 */
#pragma once
// CColor: four 8-bit channels, red, green, blue and alpha (255 = opaque), not premultiplied.

#include <cstdint>

namespace VSTGUI {

struct CColor
{
    // A colour made by default is opaque white, because every channel starts at 255.
    constexpr CColor () noexcept = default;
    constexpr CColor (uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) noexcept
    : red (red), green (green), blue (blue), alpha (alpha)
    {
    }

    // All four channels must match, so two colours that differ only in alpha are unequal.
    constexpr bool operator== (const CColor& o) const noexcept
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!= (const CColor& o) const noexcept { return !(*this == o); }

    /// Channels as 0..1.
    constexpr double normRed () const noexcept { return red / 255.; }
    // For example, green 127 gives about 0.498.
    constexpr double normGreen () const noexcept { return green / 255.; }
    constexpr double normBlue () const noexcept { return blue / 255.; }
    constexpr double normAlpha () const noexcept { return alpha / 255.; }
    /// Alpha as 0..1, the other channels unchanged.
    void setNormAlpha (double a) noexcept
    {
        // Clamps to 0..255 and rounds to the nearest value: 0.5 gives 127.5 + 0.5, which is 128,
        // and values at or beyond either end give 0 or 255.
        alpha = static_cast<uint8_t> (a <= 0. ? 0 : a >= 1. ? 255 : a * 255. + 0.5);
    }

    uint8_t red {255};
    uint8_t green {255};
    uint8_t blue {255};
    uint8_t alpha {255};
};

// Unlike the default constructor, the defaults here give opaque black.
constexpr CColor MakeCColor (uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0, uint8_t alpha = 255)
{
    return CColor (red, green, blue, alpha);
}

// The named colours (as every UI description knows them by "~ BlackCColor" and so on).
inline constexpr CColor kTransparentCColor {255, 255, 255, 0};
inline constexpr CColor kBlackCColor {0, 0, 0, 255};
inline constexpr CColor kWhiteCColor {255, 255, 255, 255};
inline constexpr CColor kGreyCColor {127, 127, 127, 255};
inline constexpr CColor kRedCColor {255, 0, 0, 255};
inline constexpr CColor kGreenCColor {0, 255, 0, 255};
inline constexpr CColor kBlueCColor {0, 0, 255, 255};
inline constexpr CColor kYellowCColor {255, 255, 0, 255};
inline constexpr CColor kCyanCColor {0, 255, 255, 255};
inline constexpr CColor kMagentaCColor {255, 0, 255, 255};

} // namespace VSTGUI

/*
 * Packs a mouse event into one 32-bit word in which each CButton value is a single bit.
 * CButtonState splits the word with two masks into pressed buttons and modifiers, while
 * kDoubleClick and kMouseWheelInverted are read separately.
 */
#pragma once
// CButtonState: mouse buttons, modifiers and the double-click flag of a mouse event, as bits.

#include <cstdint>

namespace VSTGUI {

enum CButton : uint32_t
{
    kLButton = 1u << 1,
    kMButton = 1u << 2,
    kRButton = 1u << 3,
    kShift = 1u << 4,
    kControl = 1u << 5,
    kAlt = 1u << 6,
    kApple = 1u << 7,
    kButton4 = 1u << 8,
    kButton5 = 1u << 9,
    kDoubleClick = 1u << 10,
    kMouseWheelInverted = 1u << 11,
};

class CButtonState
{
public:
    // Leaves out the modifiers, kDoubleClick and kMouseWheelInverted, so the button queries ignore
    // them.
    static constexpr uint32_t kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
    static constexpr uint32_t kModifierMask = kShift | kAlt | kControl | kApple;

    constexpr CButtonState (uint32_t state = 0) noexcept : state (state) {}

    constexpr uint32_t getButtonState () const noexcept { return state & kButtonMask; }
    constexpr uint32_t getModifierState () const noexcept { return state & kModifierMask; }
    /// Exactly the left button among the buttons; modifiers and double-click do not count.
    constexpr bool isLeftButton () const noexcept { return getButtonState () == kLButton; }
    // Works like isLeftButton: kRButton|kShift gives true, but kRButton|kLButton gives false.
    constexpr bool isRightButton () const noexcept { return getButtonState () == kRButton; }
    constexpr bool isDoubleClick () const noexcept { return (state & kDoubleClick) != 0; }

    constexpr uint32_t operator& (uint32_t mask) const noexcept { return state & mask; }
    // Gives raw bits, not a CButtonState; the implicit conversion below lets the word go wherever
    // a uint32_t is expected.
    constexpr uint32_t operator| (uint32_t mask) const noexcept { return state | mask; }
    CButtonState& operator|= (uint32_t mask) noexcept
    {
        state |= mask;
        return *this;
    }
    constexpr operator uint32_t () const noexcept { return state; }

private:
    uint32_t state;
};

} // namespace VSTGUI

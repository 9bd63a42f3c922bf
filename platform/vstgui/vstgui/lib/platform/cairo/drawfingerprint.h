#pragma once
// What decides the pixels of a run of drawing calls, folded into 64 bits: every call's kind and
// arguments with the context state it draws with (colours, line, mode, font, alpha, clip,
// transform). Two runs with the same fingerprint paint the same pixels into the same area, so a
// redraw whose fingerprint matches the one already in the back buffer need not be painted again.
// A call whose pixels depend on more than its arguments (a bitmap, whose contents may change
// under the same object) makes the run unrepeatable: it never matches.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace VSTGUI {

class DrawFingerprint
{
public:
    /// Folds in bytes bytes at data.
    void add (const void* data, size_t bytes);
    /// Folds in a value that has no padding bytes (doubles, points, rectangles, colours, enums),
    /// which would make equal values differ.
    template <typename T>
    void addValue (const T& value)
    {
        static_assert (std::is_trivially_copyable_v<T>, "a value is folded in as its bytes");
        add (&value, sizeof (value));
    }
    void markUnrepeatable () { repeatable = false; }

    /// Both runs are repeatable and folded in the same calls.
    bool matches (const DrawFingerprint& other) const;

private:
    /// Four independent lanes, 8 bytes each in turn (a path's points hash at the speed of
    /// memory, not of one multiply after the other); then bytes not yet a whole word.
    uint64_t lanes[4] {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    unsigned nextLane {0};
    uint64_t bytes {0};
    bool repeatable {true};
};

} // namespace VSTGUI

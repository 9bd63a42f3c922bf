/*
 * Folds drawing data into four 64-bit lanes: add gives each whole 8-byte word to the next lane in
 * turn, pads a trailing partial word and counts bytes, and matches compares the lanes, lane
 * position and byte count of two repeatable fingerprints.
 */
#include "vstgui/lib/platform/cairo/drawfingerprint.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace VSTGUI {

namespace {
uint64_t mix (uint64_t lane, uint64_t word)
{
    lane ^= word;
    lane = (lane << 29) | (lane >> 35);
    return lane * 0x9e3779b97f4a7c15ull;
}
} // namespace

void DrawFingerprint::add (const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*> (data);
    size_t left = size;
    // Whole words to the four lanes in turn, four at a time where possible.
    while (left >= 8 && nextLane != 0)
    {
        uint64_t word;
        std::memcpy (&word, p, 8);
        lanes[nextLane] = mix (lanes[nextLane], word);
        nextLane = (nextLane + 1) % 4;
        p += 8;
        left -= 8;
    }
    // Reached with nextLane at 0 whenever 8 or more bytes are left, so words[lane] lands on the
    // lane the one-at-a-time order would give it.
    for (; left >= 32; left -= 32, p += 32)
    {
        uint64_t words[4];
        std::memcpy (words, p, 32);
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = mix (lanes[lane], words[lane]);
    }
    for (; left >= 8; left -= 8, p += 8)
    {
        uint64_t word;
        std::memcpy (&word, p, 8);
        lanes[nextLane] = mix (lanes[nextLane], word);
        nextLane = (nextLane + 1) % 4;
    }
    if (left > 0)
    {
        uint64_t word = 0;
        std::memcpy (&word, p, left);
        // The tail's length in the top byte keeps a short tail apart from the same bytes padded
        // with zeros to a whole word.
        lanes[nextLane] = mix (lanes[nextLane], word ^ (static_cast<uint64_t> (left) << 56));
        nextLane = (nextLane + 1) % 4;
    }
    bytes += size;
}

bool DrawFingerprint::matches (const DrawFingerprint& other) const
{
    // An unrepeatable fingerprint matches nothing, itself included.
    return repeatable && other.repeatable && bytes == other.bytes && nextLane == other.nextLane &&
           std::equal (std::begin (lanes), std::end (lanes), std::begin (other.lanes));
}

} // namespace VSTGUI

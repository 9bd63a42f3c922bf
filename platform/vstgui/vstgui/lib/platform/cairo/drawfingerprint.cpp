#include "vstgui/lib/platform/cairo/drawfingerprint.h"

#include <cstring>

namespace VSTGUI {

namespace {
// One 64-bit word into the hash: a multiply-xorshift mix, fast enough for the ten thousand points
// of a curve per redraw.
uint64_t mix (uint64_t hash, uint64_t word)
{
    hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 32);
}
} // namespace

void DrawFingerprint::add (const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*> (data);
    size_t left = size;
    for (; left >= 8; left -= 8, p += 8)
    {
        uint64_t word;
        std::memcpy (&word, p, 8);
        hash = mix (hash, word);
    }
    if (left > 0)
    {
        uint64_t word = 0;
        std::memcpy (&word, p, left);
        hash = mix (hash, word ^ (static_cast<uint64_t> (left) << 56));
    }
    bytes += size;
}

} // namespace VSTGUI

#pragma once
// Stored states written byte by byte at their documented offsets (little-endian, no header), so
// that the tests do not lean on the product's own stream code to make their input.

#include <cstdint>
#include <cstring>
#include <vector>

namespace vmeqbundle {

constexpr size_t kProcessorStateBytes = 268;
constexpr size_t kControllerStateBytes = 264;

/// Offset of field k (0..5: In, Hz, Q, dB, Type, Order) of band b (0..4) in a processor state;
/// a controller state has every double 4 bytes earlier.
constexpr size_t bandFieldOffset (int band, int field) { return 28 + 48 * size_t (band) + 8 * size_t (field); }
constexpr size_t kZoomOffset = 4;
constexpr size_t kLevelOffset = 12;
constexpr size_t kOutputOffset = 20;

inline void putInt32 (std::vector<char>& bytes, size_t offset, int32_t value)
{
    const auto u = static_cast<uint32_t> (value);
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char> ((u >> (8 * i)) & 0xFF);
}

inline void putDouble (std::vector<char>& bytes, size_t offset, double value)
{
    uint64_t u = 0;
    std::memcpy (&u, &value, sizeof (u));
    for (size_t i = 0; i < 8; ++i)
        bytes[offset + i] = static_cast<char> ((u >> (8 * i)) & 0xFF);
}

inline double getDouble (const std::vector<char>& bytes, size_t offset)
{
    uint64_t u = 0;
    for (size_t i = 0; i < 8; ++i)
        u |= uint64_t (static_cast<unsigned char> (bytes[offset + i])) << (8 * i);
    double value = 0.0;
    std::memcpy (&value, &u, sizeof (value));
    return value;
}

inline int32_t getInt32 (const std::vector<char>& bytes, size_t offset)
{
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i)
        u |= uint32_t (static_cast<unsigned char> (bytes[offset + i])) << (8 * i);
    return static_cast<int32_t> (u);
}

/// A processor state: every double set to `fill`, Bypass to `bypass`.
inline std::vector<char> processorStateBytes (int32_t bypass, double fill)
{
    std::vector<char> bytes (kProcessorStateBytes);
    putInt32 (bytes, 0, bypass);
    for (size_t offset = 4; offset < kProcessorStateBytes; offset += 8)
        putDouble (bytes, offset, fill);
    return bytes;
}

} // namespace vmeqbundle

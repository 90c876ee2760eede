/*
 * Writes and reads numbers and fixed-size text fields at given byte offsets of a block in
 * little-endian order, whatever the host's byte order. Every multi-byte value goes through putU32
 * and getU32 one byte at a time; 64-bit values are two 32-bit halves, low half first, and signed
 * and floating values are stored as their bit patterns. Offsets are not checked: each field must
 * lie inside the block.
 */
#pragma once

// Field-by-field access to Windows struct blocks: 32-bit little-endian layout at fixed
// offsets, never a memcpy of a Linux struct.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace platform::le {

inline void putU32(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t v)
{
    // Lowest byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
inline void putI32(std::span<std::uint8_t> block, std::size_t offset, std::int32_t v)
{
    // The cast keeps the two's-complement bits, so -1 is written as FF FF FF FF.
    putU32(block, offset, static_cast<std::uint32_t>(v));
}
inline void putF32(std::span<std::uint8_t> block, std::size_t offset, float v)
{
    putU32(block, offset, std::bit_cast<std::uint32_t>(v));
}
inline void putU64(std::span<std::uint8_t> block, std::size_t offset, std::uint64_t v)
{
    putU32(block, offset, static_cast<std::uint32_t>(v));
    putU32(block, offset + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void putF64(std::span<std::uint8_t> block, std::size_t offset, double v)
{
    putU64(block, offset, std::bit_cast<std::uint64_t>(v));
}
inline std::uint32_t getU32(std::span<const std::uint8_t> block, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
    }
    return v;
}
inline std::int32_t getI32(std::span<const std::uint8_t> block, std::size_t offset)
{
    // Values from 0x80000000 up come back negative, the reverse of putI32.
    return static_cast<std::int32_t>(getU32(block, offset));
}
inline float getF32(std::span<const std::uint8_t> block, std::size_t offset)
{
    return std::bit_cast<float>(getU32(block, offset));
}
inline std::uint64_t getU64(std::span<const std::uint8_t> block, std::size_t offset)
{
    return static_cast<std::uint64_t>(getU32(block, offset)) |
           static_cast<std::uint64_t>(getU32(block, offset + 4)) << 32;
}
inline double getF64(std::span<const std::uint8_t> block, std::size_t offset)
{
    return std::bit_cast<double>(getU64(block, offset));
}

// A zero-terminated text field of fixed size: at most size - 1 bytes, zero-padded.
inline void putText(std::span<std::uint8_t> block, std::size_t offset, std::size_t size, std::string_view text)
{
    // The whole field is zeroed first, so the bytes after a shorter text stay zero and the last
    // byte is always zero; size must be at least 1. Example: size 4 and "abcdef" give "abc" and a
    // zero.
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(block.data() + offset, text.data(), n);
}
inline std::string getText(std::span<const std::uint8_t> block, std::size_t offset, std::size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(block.data() + offset);
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, size));
    // A field with no zero byte is read in full, all size bytes.
    return std::string(begin, nul != nullptr ? static_cast<std::size_t>(nul - begin) : size);
}

}  // namespace platform::le

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace settings {

// A Windows COLORREF as the settings files store it: a 4-byte block red, green, blue, 0.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b}; }
    // The 32-bit value 0x00BBGGRR.
    constexpr std::uint32_t ref() const
    {
        return red | (static_cast<std::uint32_t>(green) << 8) | (static_cast<std::uint32_t>(blue) << 16);
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr std::size_t kColourBlockSize = 4;

inline void putColour(std::span<std::uint8_t> block, std::size_t offset, Colour c)
{
    block[offset] = c.red;
    block[offset + 1] = c.green;
    block[offset + 2] = c.blue;
    block[offset + 3] = 0;
}

inline Colour getColour(std::span<const std::uint8_t> block, std::size_t offset)
{
    return {block[offset], block[offset + 1], block[offset + 2]};
}

}  // namespace settings

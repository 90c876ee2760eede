#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace settings {

// The 60-byte Windows LOGFONTA record the editor stores its fonts in: five 32-bit
// little-endian integers, eight bytes, a 32-byte zero-terminated face name (GBK).
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // at most 31 bytes are stored

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr std::size_t kLogFontBlockSize = 60;
inline constexpr std::size_t kLogFontFaceNameSize = 32;

void putLogFont(std::span<std::uint8_t> block, const LogFont& font);
LogFont getLogFont(std::span<const std::uint8_t> block);

}  // namespace settings

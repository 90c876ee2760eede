#pragma once

// The tool a settings file stores under a key pair: the "Dimension" text of the unit
// section and a 56-byte tool parameter block under a given key. The settings layer keeps
// both as they are stored; the tool engine decodes them.

#include "platform/ini_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::size_t kToolBlockSize = 56;
inline constexpr std::size_t kToolDimensionBuffer = 300;

struct StoredToolKeys {
    std::string dimension;  // the "Dimension" text, at most 299 bytes
    std::array<std::uint8_t, kToolBlockSize> parameters{};

    friend bool operator==(const StoredToolKeys&, const StoredToolKeys&) = default;
};

// Both keys, or nothing when the text is missing or empty or the block is missing or of
// another size.
std::optional<StoredToolKeys> readStoredTool(const platform::IniFile& ini, std::string_view section,
                                             std::string_view blockKey);
void writeStoredTool(platform::IniFile& ini, std::string_view section, std::string_view blockKey,
                     const StoredToolKeys& tool);

}  // namespace settings

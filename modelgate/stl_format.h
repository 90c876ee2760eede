#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace modelgate {

// Binary STL: 80-byte header, little-endian facet count, then 50-byte records (normal, three
// vertices as twelve little-endian floats, two attribute bytes).
inline constexpr std::size_t kStlHeaderSize = 80;
inline constexpr std::size_t kStlRecordSize = 50;
inline constexpr std::string_view kStlHeaderText = "Quorel Stl Binary File";

static_assert(sizeof(float) == 4 && std::endian::native == std::endian::little,
              "records are copied as little-endian IEEE floats");

inline std::uint32_t readLe32(const char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

}  // namespace modelgate

/*
 * Maps tool kind numbers to the names shown to the user, in both the simulator and the library
 * numbering.
 */
#include "tools/tool_record.h"

namespace tools {

std::string_view simulatorKindName(std::int32_t simulatorKind)
{
    static constexpr std::array<std::string_view, 8> names = {
        "无", "点", "直线", "圆柱刀", "球形刀", "鼻形刀", "锥度刀", "倒角刀",
    };
    // Any value outside the table gives an empty view instead of reading past it.
    if (simulatorKind < 0 || simulatorKind >= static_cast<std::int32_t>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(simulatorKind)];
}

std::string_view libraryKindName(std::int32_t libraryKind)
{
    // Only library 1..4 are mapped: library 2 becomes simulator 5, "鼻形刀". Library 0 and every
    // out-of-range value fall back to the cylinder name.
    const bool named = libraryKind > toLibraryKind(kind::Cylinder) && libraryKind <= toLibraryKind(kind::Chamfer);
    return simulatorKindName(named ? toSimulatorKind(libraryKind) : kind::Cylinder);
}

}  // namespace tools

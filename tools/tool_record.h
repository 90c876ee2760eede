#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// A Windows COLORREF: 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}

// Tool kinds in the simulator numbering (current and default tool of the tool-path
// view, gouge check). The library numbering (ToolLib.ini, CuttingSetting.ini, tool
// lists, the cutting simulation) holds the solid kinds only, shifted down by
// kLibraryKindOffset: 0 cylinder .. 4 chamfer.
namespace kind {
constexpr std::int32_t None = 0;
constexpr std::int32_t Point = 1;
constexpr std::int32_t Line = 2;
constexpr std::int32_t Cylinder = 3;
constexpr std::int32_t Ball = 4;
constexpr std::int32_t BullNose = 5;
constexpr std::int32_t Taper = 6;
constexpr std::int32_t Chamfer = 7;
}  // namespace kind

constexpr std::int32_t kLibraryKindOffset = 3;

constexpr std::int32_t toLibraryKind(std::int32_t simulatorKind) { return simulatorKind - kLibraryKindOffset; }
constexpr std::int32_t toSimulatorKind(std::int32_t libraryKind) { return libraryKind + kLibraryKindOffset; }

// The name the user sees for a simulator kind (UTF-8: "无", "点", "直线", "圆柱刀", ...);
// empty for a kind outside 0..7.
std::string_view simulatorKindName(std::int32_t simulatorKind);
// The type name of a library kind as lists show it: 1 "球形刀", 2 "鼻形刀", 3 "锥度刀",
// 4 "倒角刀", any other value "圆柱刀".
std::string_view libraryKindName(std::int32_t libraryKind);

// The tool name lives in a 25-byte zero-terminated field of the parameter block, so at
// most this many bytes of it are stored.
constexpr std::size_t kNameCapacity = 24;
// Names are edited, and checked on import, at this length.
constexpr std::size_t kNameEditLength = 20;

// Dimension indices of toolDims.
namespace dim {
constexpr std::size_t Diameter = 0;
constexpr std::size_t CornerRadiusOrTopDiameter = 1;  // bull-nose: corner radius; taper: cone top diameter
constexpr std::size_t Angle = 2;                      // taper and chamfer, degrees
constexpr std::size_t Length = 3;
}  // namespace dim

// Shank and holder dimension indices (the same for both).
namespace cone {
constexpr std::size_t TopDiameter = 0;
constexpr std::size_t BottomDiameter = 1;
constexpr std::size_t ConeHeight = 2;
constexpr std::size_t TotalLength = 3;
}  // namespace cone

// One machining tool with its optional shank and holder. Texts are GBK bytes; the
// dimensions stay text exactly as typed or stored and are converted where used. The
// record checks no ranges: the editing dialog and the tool-list import do.
struct ToolRecord {
    std::string name;    // also the tool's section in ToolLib.ini; stored with at most kNameCapacity bytes
    std::string number;  // the T number under which a tool list offers the tool (text)
    std::int32_t kind = 0;
    std::array<std::string, 4> toolDims;
    std::uint8_t display = 0;  // 1 shaded, 0 wireframe, 2 or more invalid
    Colour colour = 0;

    std::uint8_t shankDefined = 0;
    std::uint8_t shankDisplay = 0;
    Colour shankColour = 0;
    std::array<std::string, 4> shankDims;

    std::uint8_t holderDefined = 0;
    std::uint8_t holderDisplay = 0;
    Colour holderColour = 0;
    std::array<std::string, 4> holderDims;

    bool operator==(const ToolRecord&) const = default;
};

// One row of the tool library's list.
struct ToolSummary {
    std::int32_t kind = 0;  // library numbering
    std::string diameter;
    std::string length;

    bool operator==(const ToolSummary&) const = default;
};

}  // namespace tools

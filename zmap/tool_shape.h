#pragma once

#include "tools/tool_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zmap {

// Cutting-simulation tool kinds.
enum ToolKind : int { kFlatTool = 0, kBallTool = 1, kBullNoseTool = 2, kTaperTool = 3, kChamferTool = 4 };

// A shank or a holder: top diameter, bottom diameter, cone height, total length.
struct ToolPartShape {
    bool defined = false;
    std::uint8_t displayMode = 0;
    std::uint32_t colour = 0;
    std::array<float, 4> dims{};
};

// The numbers of a tool the cutting engine works with, read once from the tool's texts:
// dims[0] the diameter, dims[1] the corner radius (bull-nose) or top diameter (taper),
// dims[2] the angle in degrees (taper, chamfer), dims[3] the length.
struct ToolShape {
    int kind = kFlatTool;
    std::array<float, 4> dims{};
    std::uint8_t displayMode = 0;
    std::uint32_t colour = 0;
    ToolPartShape shank;
    ToolPartShape holder;

    float radius() const { return dims[0] / 2.0f; }
    float length() const { return dims[3]; }
    // Diameter the footprint spans: the top diameter for a taper tool, else the diameter.
    float footprintDiameter() const { return kind == kTaperTool ? dims[1] : dims[0]; }
    // Radius by which the tool reaches beyond its path.
    float reachRadius() const { return footprintDiameter() / 2.0f; }
};

// The shape of a tool record of the cutting simulation (library kind numbering).
ToolShape toolShapeFromRecord(const tools::ToolRecord& record);

// A flat mill of the given diameter and length, the shape most tests and benchmarks use.
ToolShape flatTool(float diameter, float length = 50.0f);

// Reads a dimension text as a decimal number the way the tool files hold them: leading
// blanks are skipped, the longest number at the start is taken, anything else is 0.
float parseDimension(std::string_view text);
// Reads a tool number text as an integer (leading blanks and sign, digits), else 0.
int parseToolNumber(std::string_view text);

// The cutter's own numbers within the limits of its kind (shank and holder aside).
bool toolValid(const ToolShape& tool);

// A shank's or holder's numbers within their limits: both radii and the cone height
// positive and below 10000, the length positive, below 50000 and not below the cone height,
// the display mode 0 or 1.
bool partValid(const ToolPartShape& part);

inline constexpr std::string_view kShankError = "刀柄参数错误";
inline constexpr std::string_view kHolderError = "刀具夹头参数错误";

// Checks a tool's numbers against the limits of its shape. Returns the message to show
// (UTF-8) when the tool cannot be used, nothing when it can.
std::optional<std::string_view> toolShapeError(const ToolShape& tool);

}  // namespace zmap

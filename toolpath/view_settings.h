#pragma once

// What the tool-path view copies from the settings hub once, when it is first shown:
// colours as the drawing uses them, the view options within their ranges, the current
// tool with the values drawn from it, and the gouge-check block. Later changes of
// Simulator.ini reach a view only after a restart (the colours dialog excepted).

#include "gouge/overcut_setting.h"
#include "settings/simulator_settings.h"
#include "tools/tool_record.h"

#include <array>

namespace toolpath {

// A colour as GL takes it: red, green, blue in 0..1.
using ColourF = std::array<float, 3>;
// With a fourth component 0, as the lights take it.
using ColourF4 = std::array<float, 4>;

inline constexpr int kMaxPickingBoxSize = 10;
inline constexpr int kMaxLineWidthPixels = 4;
// The length a tool is drawn with when its stored length is none or absurd.
inline constexpr float kFallbackToolLength = 100.0f;
inline constexpr float kToolLengthLimit = 50000.0f;

struct ViewSettings {
    ColourF rapid{};             // colG0
    ColourF feed{};              // colG1
    ColourF clockwise{};         // colG2
    ColourF counterClockwise{};  // colG3
    ColourF other{};             // colOther
    ColourF preSelection{};      // colPreSel
    ColourF background{};        // colBG
    tools::Colour partColour = 0;
    ColourF4 partLight{};
    bool showAxes = false;
    bool shortcutMenu = false;
    bool previewSelection = false;
    bool progressDialog = false;
    int pickingBoxSize = 0;      // 0..10
    int lineWidthPixels = 1;     // 1..4
    bool decimalComma = false;   // kept for the view's users

    tools::ToolRecord tool;
    int drawingToolKind = tools::kind::None;  // the tool's kind, 0 outside 0..7
    float toolLength = kFallbackToolLength;
    bool shankShown = false;
    bool holderShown = false;
    tools::Colour toolColour = 0;
    ColourF4 toolLight{};

    gouge::OverCutSetting gougeCheck;  // the check's working copy of OverCutSetting
};

// What the colours dialog changes in one view: the colours of G0, G1, G2, G3, other moves,
// the pre-selection and the background, and whether the axes are shown.
inline constexpr std::size_t kViewColourCount = 7;
struct ViewColours {
    std::array<ColourF, kViewColourCount> colours{};
    bool showAxes = false;

    friend bool operator==(const ViewColours&, const ViewColours&) = default;
};

ViewColours viewColoursOf(const ViewSettings& settings);
void applyViewColours(ViewSettings& settings, const ViewColours& colours);

ViewSettings copyViewSettings(const settings::SimulatorSettings& hub, const tools::ToolRecord& currentTool);

ColourF toColourF(const settings::Colour& colour);
// Each component c (0..1) as the byte trunc(c x 255) mod 256, as the colours dialog shows it.
settings::Colour toColourRef(const ColourF& colour);
ColourF4 toLight(tools::Colour colour);

}  // namespace toolpath

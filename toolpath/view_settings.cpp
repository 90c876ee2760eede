/*
 * Converts the hub's settings into the view's form: byte colours become floats in 0..1, a packed
 * tool colour becomes a light with fourth component 0, and the option values are clamped to their
 * ranges. kViewColourMembers maps each ViewColours slot to a ViewSettings member, so viewColoursOf
 * and applyViewColours copy the same seven colours plus showAxes in opposite directions.
 */
#include "toolpath/view_settings.h"

#include "toolpath/current_tool.h"

#include <algorithm>

namespace toolpath {
namespace {

// Dividing by 255 maps byte 255 to exactly 1.0.
constexpr float kByteScale = 255.0f;
constexpr long long kByteValues = 256;

// The colours of ViewColours, in its order.
constexpr std::array<ColourF ViewSettings::*, kViewColourCount> kViewColourMembers{
    &ViewSettings::rapid,  &ViewSettings::feed,         &ViewSettings::clockwise, &ViewSettings::counterClockwise,
    &ViewSettings::other,  &ViewSettings::preSelection, &ViewSettings::background,
};

// For example, 128 gives about 0.502.
float channel(std::uint8_t value) { return static_cast<float>(value) / kByteScale; }

}  // namespace

ColourF toColourF(const settings::Colour& colour)
{
    return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

settings::Colour toColourRef(const ColourF& colour)
{
    // For example, 0.5 gives 127.5, which truncates to 127, and 1.0 gives 255.
    const auto byte = [](float c) {
        // Wraps as an 8-bit store does; a component outside 0..1 is no colour anyway.
        return static_cast<std::uint8_t>(static_cast<long long>(c * kByteScale) % kByteValues);
    };
    return settings::Colour::rgb(byte(colour[0]), byte(colour[1]), byte(colour[2]));
}

ViewColours viewColoursOf(const ViewSettings& settings)
{
    ViewColours out;
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        out.colours[i] = settings.*kViewColourMembers[i];
    }
    out.showAxes = settings.showAxes;
    return out;
}

void applyViewColours(ViewSettings& settings, const ViewColours& colours)
{
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        settings.*kViewColourMembers[i] = colours.colours[i];
    }
    settings.showAxes = colours.showAxes;
}

ColourF4 toLight(tools::Colour colour)
{
    // Red is the low byte, then green, then blue. For example, 0x00FF8000 gives red 0, green about
    // 0.502 and blue 1.0.
    return {channel(static_cast<std::uint8_t>(colour & 0xFF)), channel(static_cast<std::uint8_t>((colour >> 8) & 0xFF)),
            channel(static_cast<std::uint8_t>((colour >> 16) & 0xFF)), 0.0f};
}

ViewSettings copyViewSettings(const settings::SimulatorSettings& hub, const tools::ToolRecord& currentTool)
{
    ViewSettings view;
    view.rapid = toColourF(hub.rapidColour);
    view.feed = toColourF(hub.feedColour);
    view.clockwise = toColourF(hub.clockwiseColour);
    view.counterClockwise = toColourF(hub.counterClockwiseColour);
    view.other = toColourF(hub.otherColour);
    view.preSelection = toColourF(hub.preSelectionColour);
    view.background = toColourF(hub.background);
    view.partColour = hub.partColour.ref();
    // The part's light is derived from the packed part colour just stored.
    view.partLight = toLight(view.partColour);
    view.showAxes = hub.displayCoordinate;
    view.shortcutMenu = hub.shortcutMenu;
    view.previewSelection = hub.previewSelection;
    view.progressDialog = hub.displayProgress;
    // For example, a stored 15 becomes 10, and -2 becomes 0.
    view.pickingBoxSize = std::clamp(hub.pickingBoxSize, 0, kMaxPickingBoxSize);
    // The stored width is one less than the pixels. For example, 0 gives 1, 5 gives 6 and is
    // clamped to 4, and -3 gives 1.
    view.lineWidthPixels = std::clamp(hub.lineWidth + 1, 1, kMaxLineWidthPixels);
    view.decimalComma = hub.decimalComma;

    setCurrentTool(view, currentTool);

    view.gougeCheck = gouge::normalizedWorkingCopy(gouge::decodeOverCutSetting(hub.overCut));
    return view;
}

}  // namespace toolpath

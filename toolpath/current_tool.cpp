/*
 * Copies a tool record into the view settings and derives what is drawn of it. Alternatively,
 * switches the view's tool to a panel type with that type's length and no shank or holder.
 */
#include "toolpath/current_tool.h"

#include "platform/number_scan.h"

namespace toolpath {

namespace {

float drawingLength(const tools::ToolRecord& tool)
{
    const double length = platform::leadingNumber(tool.toolDims[tools::dim::Length]);
    // The negated test also sends a NaN, such as one from unreadable text, to the fallback length.
    if (!(length > 0.0) || length >= kToolLengthLimit) {
        return kFallbackToolLength;
    }
    return static_cast<float>(length);
}

}  // namespace

void setCurrentTool(ViewSettings& view, const tools::ToolRecord& tool)
{
    view.tool = tool;
    // A kind outside None..Chamfer is drawn as no tool, while view.tool still keeps the record's
    // kind.
    const bool knownKind = tool.kind >= tools::kind::None && tool.kind <= tools::kind::Chamfer;
    view.drawingToolKind = knownKind ? tool.kind : tools::kind::None;
    view.toolLength = drawingLength(tool);
    view.shankShown = tool.shankDefined != 0;
    view.holderShown = tool.holderDefined != 0;
    view.toolColour = tool.colour;
    view.toolLight = toLight(tool.colour);
}

void setPanelToolType(ViewSettings& view, int type)
{
    if (type < tools::kind::None || type > tools::kind::Line) {
        return;
    }
    tools::ToolRecord& tool = view.tool;
    tool.kind = type;
    view.drawingToolKind = type;
    const bool line = type == tools::kind::Line;
    // The length text and the drawing length are set together so record and drawing agree; a point
    // or no tool gets empty text and length 0.
    tool.toolDims[tools::dim::Length] = line ? std::string(kPanelLineLengthText) : std::string();
    view.toolLength = line ? kPanelLineLength : 0.0f;
    // Record and view flags are cleared together so they stay in agreement.
    tool.shankDefined = tool.holderDefined = 0;
    view.shankShown = view.holderShown = false;
}

}  // namespace toolpath

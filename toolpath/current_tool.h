#pragma once

// The tool-path view's current tool and what is drawn of it (type, drawing length, shank
// and holder shown, colour), as the view's tool commands change them. Kinds in the
// simulator numbering.

#include "toolpath/view_settings.h"

namespace toolpath {

// The length text and drawing length of the line the panel's line type draws.
inline constexpr std::string_view kPanelLineLengthText = "100.";
inline constexpr float kPanelLineLength = 100.0f;

// The tool becomes the current tool: the drawn type is its kind (none outside 0..7), the
// drawing length its length (kFallbackToolLength when none or absurd), shank and holder
// shown as defined, its colour the tool colour.
void setCurrentTool(ViewSettings& view, const tools::ToolRecord& tool);

// No tool, a point or a line (types 0..2; other types change nothing): the record takes
// the type with no length (the line "100.", drawn 100 long) and loses its shank and holder.
// The colour stays.
void setPanelToolType(ViewSettings& view, int type);

}  // namespace toolpath

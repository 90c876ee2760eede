#pragma once

// One NC function over a whole program, by its command id and the parameter list its undo
// record keeps. The commands run it with the dialog's values and redo runs it again with
// the recorded ones, so both write the same bytes.

#include "editor/model/program_text.h"
#include "editor/transform/nc_text_transform.h"

#include <optional>
#include <span>
#include <vector>

namespace nc {
class CNcInterpreter;
}

namespace editor::ncfunctions {

// What the transforms take from the application.
struct TransformContext {
    const nc::CNcInterpreter* interpreter = nullptr;
    bool decimalComma = false;  // DecimalDot: numbers are written with ','
};

// The parameter lists, in the order the undo record keeps them.
std::vector<double> LineNumberParameters(int start, int maximum, int step);
std::vector<double> FeedParameters(bool byPercent, bool addZero, int percent, int value);
std::vector<double> SpindleParameters(bool byPercent, int percent, int value);
// Translate, rotate and mirror: the number format, then three values (offsets; centre x,
// centre y, angle; axis, x, y), each stored as the float the transform takes.
std::vector<double> CoordinateParameters(const NcNumberFormat& format, float a, float b, float c);

// Runs the function of kind on text. Nothing (and no change) for an unknown kind or a
// parameter list of the wrong length; otherwise the transform's result.
std::optional<TextError> RunNcFunction(int kind, std::span<const double> parameters, CProgramText& text,
                                       const TransformContext& context);

}  // namespace editor::ncfunctions

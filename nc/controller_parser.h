#pragma once

// Turns the seven sections of a definition file into the model, with the rules that
// refuse a damaged or foreign file. Shows nothing; failure is the result.

#include "nc/controller_model.h"

#include <string>
#include <string_view>

namespace nc {

// Parses in the order machine, multi-axis, program format, motion, canned cycles,
// addresses, instructions (the exact-match flag of the program format decides whether
// the later texts are normalised) and stops at the first section that fails. The
// sections parsed before a failure keep their values in model. A number beyond the float
// range refuses the file; refusedField, when given, then names the field.
bool ParseControllerSections(const ControllerSections& sections, ControllerModel& model,
                             std::string* refusedField = nullptr);

// The whole file: at least seven sections, then ParseControllerSections.
bool ParseControllerText(std::string_view fileBytes, ControllerModel& model, std::string* refusedField = nullptr);

}  // namespace nc

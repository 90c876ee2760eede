// Any bytes as a controller definition file: a file that loads holds finite numbers only,
// and a program run under it gives finite records, extents and matrices.

#include "nc/controller_parser.h"
#include "nc/interpret.h"
#include "support/finite_records.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "support/program_lines.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Moves of every kind the factory definition knows, in both distance modes, with a
// return to the reference point, a rotation, a canned cycle and the rotary axes.
constexpr std::string_view kProgram =
    "%\n"
    "O0001\n"
    "G90 G17 G0 X0 Y0 Z50\n"
    "G28 X0 Y0 Z0\n"
    "G1 X10 Y10 Z-1 F100\n"
    "G2 X20 Y0 R10\n"
    "G3 X0 Y0 I-10 J0\n"
    "G18 G2 X10 Z0 K5\n"
    "G19 G3 Y10 Z0 R5\n"
    "G17 G91 G1 X5 Y5\n"
    "G90 G81 X5 Y5 Z-5 R2 F50\n"
    "X10 Y10\n"
    "G80\n"
    "G68 X0 Y0 R30\n"
    "G1 X5 Y5 A30 B15 C10\n"
    "G69\n"
    "T2 M6\n"
    "M30\n"
    "%\n";

void checkDefinition(const nc::ControllerModel& model)
{
    auto finite = [](const float* v, int n) { return std::all_of(v, v + n, [](float x) { return std::isfinite(x); }); };
    FUZZ_CHECK(finite(model.referencePoint, 3), "reference point finite");
    FUZZ_CHECK(finite(model.multiAxis.fourthPosition, 3) && finite(model.multiAxis.fourthDirection, 3) &&
                   finite(model.multiAxis.fifthPosition, 3) && finite(model.multiAxis.fifthDirection, 3) &&
                   std::isfinite(model.multiAxis.pivotLength),
               "rotary axis geometry finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nc::ControllerModel model;
    std::string refusedField;
    if (!nc::ParseControllerText(fuzzsupport::asText(data, size), model, &refusedField)) {
        return 0;
    }
    FUZZ_CHECK(refusedField.empty(), "a loaded file names no refused field");
    checkDefinition(model);
    static const std::vector<std::string> lines = fuzzsupport::programLines(kProgram);
    platform::NullProgress progress;
    nc::GoOnPrompt prompt;
    for (const bool checkGrammar : {false, true}) {
        nc::RunSettings settings;
        settings.checkGrammar = checkGrammar;
        const nc::InterpretResult result =
            nc::Interpret(model, nc::StringProgramLines(lines), settings, progress, prompt);
        fuzzsupport::checkRecords(result.records, result.extents);
    }
    return 0;
}

#pragma once

// Running programs through an interpreter in tests: a definition file in a temporary
// folder (the factory one unless a test gives its own sections), program text split at
// its line ends, and the move records written out as text for comparison.

#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include "support/temp_dir.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nctest {

// One line per program line, each keeping its CR LF, as the editor hands them out.
std::vector<std::string> SplitProgram(std::string_view text);

struct RunOutcome {
    bool ok = false;
    nc::PathResults results;
    nc::PathExtents extents;
    int pathKind = 0;
};

class Interpreter {
public:
    // The factory definition.
    Interpreter();
    explicit Interpreter(const nc::ControllerSections& sections);
    // No definition: the built-in dialect runs.
    static Interpreter Generic();

    RunOutcome Run(std::string_view program, const nc::RunSettings& settings = {},
                   platform::IUserPrompt* prompt = nullptr, platform::IProgress* progress = nullptr);
    nc::CNcInterpreter& object() { return *m_interpreter; }

private:
    struct GenericTag {};
    explicit Interpreter(GenericTag);

    std::unique_ptr<testsupport::TempDir> m_dir;
    std::unique_ptr<nc::CNcInterpreter> m_interpreter;
};

// The records in program order, one item a line, with the record it points to:
//   rapid L12 (0,0,50)->(10,10,50)
//   feed L3 (..)->(..) F100
//   ccw L4 (..)->(..) c(..) r10 a0..3.14159 F100 XY
//   tool 2 L2 | end | matrix 1 [m0 .. m11]
std::string RecordsAsText(const nc::PathResults& results);

// The factory definition changed into a dialect that writes its rapids as the feed code
// ("L") with a marker word ("FMAX") on the line.
nc::ControllerSections RapidMarkerSections();

}  // namespace nctest

// Any program text through the table-driven dialect with the factory definition: every
// record, extent and matrix is finite and every item points at a record.

#include "nc/controller_parser.h"
#include "nc/factory_controller.h"
#include "nc/interpret.h"
#include "support/finite_records.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "support/program_lines.h"

#include <cstddef>
#include <cstdint>

namespace {

const nc::ControllerModel& factoryDefinition()
{
    static const nc::ControllerModel model = [] {
        nc::ControllerModel m;
        FUZZ_CHECK(nc::ParseControllerSections(nc::FactoryControllerSections(), m), "factory definition parses");
        return m;
    }();
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = fuzzsupport::programLines(fuzzsupport::asText(data, size));
    platform::NullProgress progress;
    nc::GoOnPrompt prompt;
    const nc::InterpretResult result = nc::Interpret(factoryDefinition(), nc::StringProgramLines(lines),
                                                     fuzzsupport::runSettingsOf(size), progress, prompt);
    FUZZ_CHECK(result.pathKind == 1 || result.pathKind == 2, "path kind 1 or 2");
    fuzzsupport::checkRecords(result.records, result.extents);
    return 0;
}

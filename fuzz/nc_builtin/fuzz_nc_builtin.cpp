// Any program text through the built-in generic dialect (no definition loaded): every
// record, extent and matrix is finite and every item points at a record.

#include "nc/interpret.h"
#include "support/finite_records.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "support/program_lines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = fuzzsupport::programLines(fuzzsupport::asText(data, size));
    platform::NullProgress progress;
    nc::GoOnPrompt prompt;
    const nc::InterpretResult result =
        nc::InterpretBuiltin(nc::StringProgramLines(lines), fuzzsupport::runSettingsOf(size), progress, prompt);
    FUZZ_CHECK(result.pathKind == 1 || result.pathKind == 2, "path kind 1 or 2");
    fuzzsupport::checkRecords(result.records, result.extents);
    return 0;
}

// Any tool-list file: the records it gives are written back into a file that gives the
// same records, and a record the tool library takes stays one tool in one section (no
// text of it can open a section of its own) that the library reads back.

#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "tools/tool_library.h"
#include "tools/tool_list_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto records = tools::decodeToolList(fuzzsupport::asText(data, size));
    if (!records) {
        return 0;
    }
    if (!records->empty()) {
        const auto again = tools::decodeToolList(tools::encodeToolList(*records));
        FUZZ_CHECK(again && *again == *records, "a tool list reads back what was written");
    }
    for (const tools::ToolRecord& tool : *records) {
        tools::ToolLibrary library;
        if (!library.put(tool)) {
            continue;
        }
        FUZZ_CHECK(library.names().size() == 1, "one tool makes one section");
        FUZZ_CHECK(library.holds(tool.name), "the library holds the tool it took");
        FUZZ_CHECK(library.tool(tool.name).has_value(), "the library reads back the tool it took");
    }
    return 0;
}

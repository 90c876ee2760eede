// Any program text through the table-driven dialect with the factory definition: every
// record, extent and matrix is finite and every item points at a record, and the run with
// its lines scanned on a second thread makes the same records, bit for bit.

#include "nc/controller_parser.h"
#include "nc/factory_controller.h"
#include "nc/interpret.h"
#include "nc/table_driven_pass.h"
#include "support/finite_records.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "support/program_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const nc::ControllerModel& factoryDefinition()
{
    // The definition is parsed once, on the first call, and every later input shares it. If the
    // factory definition fails to parse, the check fails instead of fuzzing with an empty model.
    static const nc::ControllerModel model = [] {
        nc::ControllerModel m;
        FUZZ_CHECK(nc::ParseControllerSections(nc::FactoryControllerSections(), m), "factory definition parses");
        return m;
    }();
    return model;
}

template <class Block>
bool sameRecords(const Block& a, const Block& b)
{
    // Compares the blocks byte for byte, including any padding inside elements. The size test
    // keeps memcmp from being handed the data() of empty blocks.
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof *a.data()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ScanThread = nc::TableDrivenPass::ScanThread;
    const std::vector<std::string> lines = fuzzsupport::programLines(fuzzsupport::asText(data, size));
    platform::NullProgress progress;
    // The first run never scans on a second thread and serves as the reference for the second.
    nc::TableDrivenPass::SetScanThreadForTests(ScanThread::Never);
    nc::GoOnPrompt prompt;
    const nc::InterpretResult result = nc::Interpret(factoryDefinition(), nc::StringProgramLines(lines),
                                                     fuzzsupport::runSettingsOf(size), progress, prompt);
    FUZZ_CHECK(result.pathKind == 1 || result.pathKind == 2, "path kind 1 or 2");
    fuzzsupport::checkRecords(result.records, result.extents);

    // Same lines, settings and definition as the first run, with the scan thread forced on, so any
    // difference comes from the thread alone.
    nc::TableDrivenPass::SetScanThreadForTests(ScanThread::Always);
    const nc::InterpretResult scanned = nc::Interpret(factoryDefinition(), nc::StringProgramLines(lines),
                                                      fuzzsupport::runSettingsOf(size), progress, prompt);
    // Puts the process-wide setting back to Auto before the comparison.
    nc::TableDrivenPass::SetScanThreadForTests(ScanThread::Auto);
    // Extents are compared as raw bytes, so bit for bit: a NaN matches an identical NaN, and -0
    // differs from +0.
    FUZZ_CHECK(scanned.ok == result.ok && scanned.pathKind == result.pathKind
                   && std::memcmp(&scanned.extents, &result.extents, sizeof result.extents) == 0
                   && sameRecords(scanned.records.items, result.records.items)
                   && sameRecords(scanned.records.lines, result.records.lines)
                   && sameRecords(scanned.records.arcs, result.records.arcs)
                   && sameRecords(scanned.records.matrices, result.records.matrices),
               "the run with a scan thread makes the same records");
    return 0;
}

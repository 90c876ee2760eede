/*
 * Gives the tests an interpreter built from a controller definition file and a way to run a
 * program text through it. It also writes the run's records as text so that two runs can be
 * compared as strings. Each Interpreter writes its sections into Test.ctl in a temporary folder
 * that it owns, then builds a CNcInterpreter from that file. Generic instead points at a file that
 * is never written. Run splits the text into lines and runs them. It then takes the results,
 * extents and path kind, even when the run failed.
 */
#include "run_fixture.h"

#include "fuzz/support/program_lines.h"
#include "nc/ctl_format.h"

#include <charconv>

namespace nctest {

std::vector<std::string> SplitProgram(std::string_view text) { return fuzzsupport::programLines(text); }

nc::ControllerSections RapidMarkerSections()
{
    auto rows = nc::FactoryInstructionTable();
    for (auto& row : rows) {
        // G0 and G1 both become "L". G1 also accepts FMAX, and the motion section names FMAX as
        // the marker that sets the move apart.
        if (row.code == "G0") {
            row.code = "L";
        } else if (row.code == "G1") {
            row.code = "L";
            row.letters += ",FMAX";
        }
    }
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionInstructions] = nc::FormatInstructionSection(rows);
    sections[nc::kSectionMotion] = nc::JoinFields({"FMAX", "0", "1"});
    return sections;
}

Interpreter::Interpreter() : Interpreter(nc::FactoryControllerSections()) {}

// The folder is held through a unique_ptr, so the file's path stays valid when an Interpreter is
// moved, as Generic returns one by value.
Interpreter::Interpreter(const nc::ControllerSections& sections) : m_dir(std::make_unique<testsupport::TempDir>())
{
    const auto file = m_dir->write("Test.ctl", nc::JoinSections(sections));
    m_interpreter = std::make_unique<nc::CNcInterpreter>(file);
}

Interpreter::Interpreter(GenericTag) : m_dir(std::make_unique<testsupport::TempDir>())
{
    m_interpreter = std::make_unique<nc::CNcInterpreter>(m_dir->path() / "missing.ctl");
}

Interpreter Interpreter::Generic() { return Interpreter(GenericTag{}); }

RunOutcome Interpreter::Run(std::string_view program, const nc::RunSettings& settings,
                            platform::IUserPrompt* prompt, platform::IProgress* progress)
{
    const std::vector<std::string> lines = SplitProgram(program);
    RunOutcome outcome;
    // CNcInterpreter::Run takes progress before prompt, the reverse of this method's parameters.
    outcome.ok = m_interpreter->Run(nc::StringProgramLines(lines), settings, progress, prompt);
    outcome.results = m_interpreter->TakeResults();
    outcome.extents = m_interpreter->GetExtents();
    outcome.pathKind = m_interpreter->GetPathKind();
    return outcome;
}

namespace {

std::string number(float v)
{
    char buffer[32];
    // Comparing with zero maps -0.0 to 0.0, so a signed zero never prints as "-0". Six significant
    // digits in general format turn 3.14159265 into "3.14159" and 1e-7 into "1e-07".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v == 0.0f ? 0.0f : v, std::chars_format::general, 6);
    (void)ec;
    return std::string(buffer, end);
}

std::string point(float x, float y, float z) { return "(" + number(x) + "," + number(y) + "," + number(z) + ")"; }

}  // namespace

std::string RecordsAsText(const nc::PathResults& results)
{
    static const char* const kPlanes[] = {"XY", "ZX", "YZ"};
    std::string text;
    for (const nc::PathItem& item : results.items) {
        const std::string where = " L" + std::to_string(item.line) + " M" + std::to_string(item.matrix);
        switch (item.kind) {
        case nc::kItemRapid:
        case nc::kItemFeed:
        case nc::kItemCycleFeed: {
            // Line and arc records are found through item.index. Transform items instead use
            // item.matrix to find their matrix record.
            const nc::PathLine& l = results.lines[static_cast<std::size_t>(item.index)];
            text += item.kind == nc::kItemRapid ? "rapid" : item.kind == nc::kItemFeed ? "feed" : "cycle";
            text += where + " " + point(l.startX, l.startY, l.startZ) + "->" + point(l.endX, l.endY, l.endZ);
            if (item.kind != nc::kItemRapid) {
                text += " F" + number(l.feed);
            }
            break;
        }
        case nc::kItemCwArc:
        case nc::kItemCcwArc: {
            const nc::PathArc& a = results.arcs[static_cast<std::size_t>(item.index)];
            text += item.kind == nc::kItemCwArc ? "cw" : "ccw";
            text += where + " " + point(a.startX, a.startY, a.startZ) + "->" + point(a.endX, a.endY, a.endZ) + " c"
                    + point(a.centreX, a.centreY, a.centreZ) + " r" + number(a.radius) + " a" + number(a.startAngle)
                    + ".." + number(a.endAngle) + " F" + number(a.feed) + " "
                    + kPlanes[a.plane >= 0 && a.plane <= 2 ? a.plane : 0];
            break;
        }
        // For a tool change, index holds the tool number, not a record position.
        case nc::kItemToolChange: text += "tool " + std::to_string(item.index) + where; break;
        case nc::kItemProgramEnd: text += "end" + where; break;
        case nc::kItemTransformChange: {
            const nc::PathMatrix& m = results.matrices[static_cast<std::size_t>(item.matrix)];
            text += "matrix " + std::to_string(item.matrix) + " [";
            for (int i = 0; i < 12; ++i) {
                text += (i ? " " : "") + number(m.m[i]);
            }
            text += "]";
            break;
        }
        // Unknown kinds print their number, so a new kind shows up in a text comparison instead of
        // vanishing.
        default: text += "kind " + std::to_string(item.kind); break;
        }
        text += "\n";
    }
    return text;
}

}  // namespace nctest

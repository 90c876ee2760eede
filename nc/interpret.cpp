/*
 * Runs one interpretation of program lines. run sets up a recorder sized by the line count, a
 * coordinate transform, the word values and a MotionEmitter over them. It hands the lines to a
 * TableDrivenPass when a controller definition is given, or to a BuiltinPass when it is not. When
 * nothing was recorded and the user heard nothing, tellNoMoves picks one warning from what the
 * pass reported. The records, extents and path kind go back in an InterpretResult.
 */
#include "nc/interpret.h"

#include "nc/builtin_pass.h"
#include "nc/coordinate_transform.h"
#include "nc/motion_emitter.h"
#include "nc/run_pacer.h"
#include "nc/table_driven_pass.h"

#include "simulate/unit_circle_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

namespace nc {
namespace {

// Built on the first call and then shared by every later run; C++ makes concurrent first calls
// wait for the one initialisation.
const simulate::UnitCircleTable& unitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// The pattern with its first placeholder (%s or %d) replaced by value.
std::string fillIn(std::string text, std::string_view placeholder, std::string_view value)
{
    // Only the first occurrence is replaced, and a pattern without the placeholder comes back
    // unchanged, so calls can be nested to fill %s and then %d.
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string lineNumberText(int line)
{
    char digits[16];
    // Shown 1-based, so index 0 prints "1"; widening to long long keeps the +1 from overflowing at
    // the int maximum, and 16 chars hold any such value.
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(line) + 1);
    return std::string(digits, end);
}

// What a run that made no move found out about its program.
struct NoMoveFacts {
    bool startFound = true;
    int startLine = -1;
    bool motionBeforeStart = false;
    std::optional<MissingStartValue> missingStart;
};

// One message for a run that made no move: why, as far as the run can tell.
void tellNoMoves(platform::IUserPrompt& prompt, const ControllerModel* definition, const NoMoveFacts& facts)
{
    // Checked in order: a missing start marker, then a start marker after moves (both only with a
    // definition), then a missing start value with axis words. Default facts (startFound true, no
    // missingStart) keep the generic no-motion text.
    std::string text = kNoMotionMessage;
    if (definition != nullptr && !facts.startFound) {
        text = fillIn(kStartMarkerMissingMessage, "%s", definition->programStart);
    } else if (definition != nullptr && facts.motionBeforeStart && facts.startLine >= 0) {
        text = fillIn(fillIn(kStartMarkerAfterMovesMessage, "%s", definition->programStart), "%d",
                      lineNumberText(facts.startLine));
    } else if (facts.missingStart && facts.missingStart->axisWords) {
        const MissingStartValue& missing = *facts.missingStart;
        const std::string_view axis(&missing.axis, 1);
        // A negative skippedLine means no line gave the axis a value; otherwise the message names
        // that line, with the incremental wording only when skippedBy is 91.
        if (missing.skippedLine < 0) {
            text = fillIn(kNoStartValueMessage, "%s", axis);
        } else {
            text = fillIn(fillIn(missing.skippedBy == 91 ? kStartValueOnlyIncrementalMessage
                                                         : kStartValueOnlyReturnMessage,
                                 "%s", axis),
                          "%d", lineNumberText(missing.skippedLine));
        }
    }
    prompt.message(text, platform::MessageIcon::Warning);
}

// Whether a line holds a byte before a NUL (what LongestLineLength finds above 0),
// found at the first such line rather than by measuring every line.
bool anyLineHasText(const ProgramLines& lines)
{
    for (std::size_t i = 0, n = lines.Count(); i < n; ++i) {
        const std::string_view line = lines.Line(i);
        if (!line.empty() && line.front() != '\0') {
            return true;
        }
    }
    return false;
}

// One run's state; nothing in it outlives the run or is seen by another thread.
InterpretResult run(const ControllerModel* definition, const ProgramLines& lines, const RunSettings& settings,
                    platform::IProgress& progress, platform::IUserPrompt& prompt)
{
    const double pi = std::acos(-1.0);
    InterpretResult result;
    PathRecorder records;
    CoordinateTransform transform;
    std::array<float, kAddressKindCount> values{};
    int pathKind = 0;
    const std::size_t count = lines.Count();
    // Sized by the line count, clamped to the unsigned 32-bit range; failing here returns an
    // empty, not-ok result before any pass.
    if (!records.Start(static_cast<unsigned>(std::min<std::size_t>(count, 0xffffffffu)))) {
        prompt.message(kRecordsOutOfMemoryMessage, platform::MessageIcon::Error);
        return result;
    }
    if (!anyLineHasText(lines)) {
        tellNoMoves(prompt, definition, {});
        return result;
    }
    constexpr float kUnknown = std::numeric_limits<float>::max();
    // The float maximum marks X, Y and Z as unknown before any word sets them.
    values[kAddrX] = values[kAddrY] = values[kAddrZ] = kUnknown;

    MotionEmitter emitter(records, result.extents, transform, unitCircle(), settings, prompt, &values, pi);
    RunPacer pacer(progress);
    NoMoveFacts facts;
    try {
        // A definition selects the table-driven pass and sets the rotary-axis directions, and its
        // start-marker facts feed the warning. Without one, the built-in pass reports a missing
        // start value instead.
        if (definition != nullptr) {
            const MultiAxisParams& axes = definition->multiAxis;
            emitter.SetRotaryAxes(definition->has4thAxis, axes.fourthCounterClockwisePositive,
                                  definition->has5thAxis, axes.fifthCounterClockwisePositive);
            TableDrivenPass pass(*definition, emitter, transform, values, settings, pi);
            result.ok = pass.Run(lines, pacer);
            pathKind = pass.PathKind();
            facts.startFound = pass.StartFound();
            facts.startLine = pass.StartLine();
            facts.motionBeforeStart = pass.MotionBeforeStart();
        } else {
            BuiltinPass pass(emitter, settings, pi);
            result.ok = pass.Run(lines, pacer);
            pathKind = pass.PathKind();
            facts.missingStart = pass.MissingStart();
        }
    } catch (const std::bad_alloc&) {
        // A working buffer could not be had: the records so far stay.
        prompt.message(kRecordsOutOfMemoryMessage, platform::MessageIcon::Error);
        result.ok = false;
    }
    // The warning is only for a quiet run: it is skipped once the emitter has asked or told
    // anything, or when the user cancelled.
    if (records.lines.size() == 0 && records.arcs.size() == 0 && !emitter.Spoke() && !progress.cancelled()) {
        tellNoMoves(prompt, definition, facts);
    }
    result.records = records.Take();
    // Any other path kind, including 0 when the pass threw, is reported as 1.
    result.pathKind = pathKind == 2 ? 2 : 1;
    return result;
}

}  // namespace

InterpretResult Interpret(const ControllerModel& definition, const ProgramLines& lines, RunSettings settings,
                          platform::IProgress& progress, platform::IUserPrompt& prompt)
{
    return run(&definition, lines, settings, progress, prompt);
}

InterpretResult InterpretBuiltin(const ProgramLines& lines, RunSettings settings, platform::IProgress& progress,
                                 platform::IUserPrompt& prompt)
{
    return run(nullptr, lines, settings, progress, prompt);
}

std::size_t LongestLineLength(const ProgramLines& lines)
{
    std::size_t longest = 0;
    for (std::size_t i = 0, n = lines.Count(); i < n; ++i) {
        const std::string_view line = lines.Line(i);
        // A NUL only shortens a line: one no longer than the longest so far cannot win.
        if (line.size() <= longest) {
            continue;
        }
        // The length runs up to the first NUL: "G1\0X5" counts 2, and a line without a NUL counts
        // its whole size.
        const void* nul = std::memchr(line.data(), '\0', line.size());
        longest = std::max(longest, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line.data())
                                        : line.size());
    }
    return longest;
}

}  // namespace nc

/*
 * Reads the sections of a controller definition into a ControllerModel. Each section is split into
 * fields and read by its own parser, in a fixed order, with flag, range and finiteness tests. A
 * non-finite number is thrown as FieldOutOfRange and caught at the top, while every other failure
 * returns false. After the instruction rows are read, four passes derive facts that span rows:
 * cycle-call functions, positional rows, twin rows and whether a tilted plane translates. The
 * program-format parser sets exactMatch, and later parsers read it when they normalise words, so
 * the order of the sections matters.
 */
#include "nc/controller_parser.h"

#include "nc/normalize_word.h"

#include <cmath>
#include <new>
#include <string>
#include <unordered_map>

namespace nc {
namespace {

using Fields = std::vector<std::string_view>;

// A flag field reads as 0 or 1 by its leading number ("1x" is 1); anything else fails.
bool readFlag(std::string_view field, bool& flag)
{
    // On failure flag is left as it was, and the caller returns false.
    const long long value = ReadFieldInt(field);
    if (value != 0 && value != 1) {
        return false;
    }
    flag = value == 1;
    return true;
}

bool readRange(std::string_view field, int low, int high, int& out)
{
    // Bounds are inclusive, so 0 to 5 accepts six kinds. The test is made on the long long before
    // narrowing, so a huge value cannot wrap into range.
    const long long value = ReadFieldInt(field);
    if (value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// A number beyond the float range would make every record of every program infinite:
// the file is refused, naming the field.
struct FieldOutOfRange {
    std::string field;
};

float readFinite(std::string_view field, std::string_view name)
{
    const float value = ReadFieldFloat(field);
    if (!std::isfinite(value)) {
        // Thrown rather than returned, so readVector and the section parsers need no failure path;
        // ParseControllerSections catches it and reports the name.
        throw FieldOutOfRange{std::string(name)};
    }
    return value;
}

void readVector(const Fields& f, std::size_t first, float (&out)[3], std::string_view name)
{
    // Each component is named by the vector's name plus its axis, so a refusal names the exact
    // field.
    static constexpr std::string_view kAxes[] = {" X", " Y", " Z"};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = readFinite(f[first + i], std::string(name) + std::string(kAxes[i]));
    }
}

std::string normalised(std::string_view text, bool exactMatch)
{
    return exactMatch ? std::string(text) : NormalizeWord(text);
}

bool parseMachine(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    // Field 1 holds the kind and fields 3 to 5 the reference point, so six fields are the least
    // that can be read.
    if (f.size() < 6 || !readRange(f[1], 0, 5, m.machineKind)) {
        return false;
    }
    m.multiAxis.machineKind = m.machineKind;
    readVector(f, 3, m.referencePoint, "参考点");
    // Kind 0 has no rotary axis, kinds 1 and 2 have a fourth, and kinds 3 to 5 a fifth as well:
    // kind 2 gives has4thAxis true and has5thAxis false.
    m.has4thAxis = m.machineKind != 0;
    m.has5thAxis = m.machineKind >= 3;
    m.hasRotaryAxis = m.has4thAxis || m.has5thAxis;
    return true;
}

bool parseMultiAxis(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    // Indices 0 to 18 are read, with 9 and 17 passed over, so nineteen fields are the least.
    if (f.size() < 19) {
        return false;
    }
    // Values are written into m.multiAxis as they are read, so a failure part way leaves the
    // earlier ones set.
    MultiAxisParams& p = m.multiAxis;
    if (!readFlag(f[0], p.rtcp) || !readFlag(f[1], p.nonOrthogonal)) {
        return false;
    }
    readVector(f, 2, p.fourthDirection, "第四轴方向");
    readVector(f, 5, p.fourthPosition, "第四轴位置");
    if (!readFlag(f[8], p.fourthCounterClockwisePositive)) {
        return false;
    }
    readVector(f, 10, p.fifthDirection, "第五轴方向");
    readVector(f, 13, p.fifthPosition, "第五轴位置");
    if (!readFlag(f[16], p.fifthCounterClockwisePositive)) {
        return false;
    }
    p.pivotLength = readFinite(f[18], "摆长");
    return true;
}

bool parseProgramFormat(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    // The exact-match flag in field 4 is read first, because normalising the four markers depends
    // on it.
    if (f.size() < 5 || !readFlag(f[4], m.exactMatch)) {
        return false;
    }
    m.programStart = normalised(f[0], m.exactMatch);
    m.programEnd = normalised(f[1], m.exactMatch);
    m.commentStart = normalised(f[2], m.exactMatch);
    m.commentEnd = normalised(f[3], m.exactMatch);
    return true;
}

bool parseMotion(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    if (f.size() < 3) {
        return false;
    }
    // Uses the exactMatch already set by the program-format section, which comes earlier in
    // kOrder.
    m.rapidExtraCode = normalised(f[0], m.exactMatch);
    return readFlag(f[1], m.arcCentreAbsolute);
}

bool parseCannedCycle(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    return f.size() >= 2 && readRange(f[0], 0, 4, m.rPlaneMode) && readRange(f[1], 0, 4, m.holeBottomMode);
}

bool parseAddresses(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    // Each row is five fields: word, kind, incremental flag, value marker and activating codes.
    if (f.empty() || f.size() % 5 != 0) {
        return false;
    }
    // Cleared before reading, so a failing row leaves only the rows before it in the model.
    m.addresses.clear();
    m.addresses.reserve(f.size() / 5);
    for (std::size_t i = 0; i < f.size(); i += 5) {
        AddressRow row;
        row.word = normalised(f[i], m.exactMatch);
        row.kind = FindAddressKind(f[i + 1]);
        if (row.kind < 0 || !readFlag(f[i + 2], row.incremental)) {
            return false;
        }
        // Only a value field starting with 'N' makes the word a flag; an empty field or any other
        // first byte means it takes a value.
        row.hasValue = f[i + 3].empty() || f[i + 3].front() != 'N';
        row.activatingCodes.Split(normalised(f[i + 4], m.exactMatch));
        m.addresses.push_back(std::move(row));
    }
    return true;
}

// Functions whose motion is made only on a line that also holds the cycle call: those
// of the codes that the last cycle-call row lists.
void markCycleCallFunctions(ControllerModel& m, int cycleCallRow)
{
    // Cleared first, so with no cycle-call row no function is marked.
    m.needsCycleCall.fill(false);
    if (cycleCallRow < 0) {
        return;
    }
    // emplace keeps the first row for each code, so the earliest moving row of a code decides the
    // function. The keys view the codes in m.instructions, which do not change while the map
    // lives.
    std::unordered_map<std::string_view, int> firstMovingRow;
    for (const InstructionRow& row : m.instructions) {
        if (row.function >= 1 && row.function <= 42) {
            firstMovingRow.emplace(row.code, row.function);
        }
    }
    // Each letter item of the cycle-call row is looked up as a code: an item equal to a code whose
    // first moving row has function 5 sets needsCycleCall[5].
    const CCodeAliasList& items = m.instructions[static_cast<std::size_t>(cycleCallRow)].letters;
    for (int i = 0; i < items.GetCount(); ++i) {
        if (auto it = firstMovingRow.find(items.GetAt(i)); it != firstMovingRow.end()) {
            m.needsCycleCall[static_cast<std::size_t>(it->second)] = true;
        }
    }
}

void markPositionalRows(ControllerModel& m)
{
    for (InstructionRow& row : m.instructions) {
        row.positional = false;
        for (int i = 0; i < row.letters.GetCount() && !row.positional; ++i) {
            const std::string_view item = row.letters.GetAt(i);
            // The '@' must come after the first byte: "@" and "@X" do not count, but "X@" does.
            row.positional = item.size() > 1 && item.find('@', 1) != std::string_view::npos;
        }
    }
}

// A row with letters whose code also has a row without letters executes that twin when
// it gets no values (the last such row counts).
void linkTwinRows(ControllerModel& m)
{
    // The first pass resets every twinRow and records the bare rows; the second pass links the
    // lettered rows, so a bare row placed after its lettered twin still counts.
    std::unordered_map<std::string_view, int> lastBareRow;
    for (std::size_t r = 0; r < m.instructions.size(); ++r) {
        m.instructions[r].twinRow = -1;
        if (m.instructions[r].letters.GetCount() == 0) {
            lastBareRow[m.instructions[r].code] = static_cast<int>(r);
        }
    }
    for (InstructionRow& row : m.instructions) {
        if (row.letters.GetCount() > 0) {
            if (auto it = lastBareRow.find(row.code); it != lastBareRow.end()) {
                row.twinRow = it->second;
            }
        }
    }
}

void markTiltedPlaneTranslation(ControllerModel& m, int tiltedRow)
{
    m.tiltedPlaneTranslates = false;
    if (tiltedRow < 0) {
        return;
    }
    const CCodeAliasList& letters = m.instructions[static_cast<std::size_t>(tiltedRow)].letters;
    for (const AddressRow& row : m.addresses) {
        // Only an address of a translate kind whose word is among the tilted row's letters sets
        // the flag; the first match ends the search.
        if (row.kind >= kAddrTranslateX && row.kind <= kAddrTranslateZ && letters.Find(row.word) >= 0) {
            m.tiltedPlaneTranslates = true;
            return;
        }
    }
}

bool parseInstructions(std::string_view section, ControllerModel& m)
{
    const Fields f = SplitFields(section);
    // Each row is four fields: code, function, modal flag and letters.
    if (f.empty() || f.size() % 4 != 0) {
        return false;
    }
    m.instructions.clear();
    m.instructions.reserve(f.size() / 4);
    int cycleCallRow = -1;
    int tiltedRow = -1;
    for (std::size_t i = 0; i < f.size(); i += 4) {
        InstructionRow row;
        row.code = normalised(f[i], m.exactMatch);
        row.function = FindFunctionCode(f[i + 1]);
        if (row.function < 0 || !readFlag(f[i + 2], row.modal)) {
            return false;
        }
        row.letters.Split(normalised(f[i + 3], m.exactMatch));
        // The index is the one the row gets at push_back; each later row of the same function
        // overwrites it, so the last one is kept.
        if (row.function == kFnCycleCall) {
            cycleCallRow = static_cast<int>(m.instructions.size());
        } else if (row.function == kFnTiltedPlane) {
            tiltedRow = static_cast<int>(m.instructions.size());
        }
        m.instructions.push_back(std::move(row));
    }
    // These passes run after every row is in place, because they index rows and look across them.
    markCycleCallFunctions(m, cycleCallRow);
    markPositionalRows(m);
    linkTwinRows(m);
    markTiltedPlaneTranslation(m, tiltedRow);
    return true;
}

}  // namespace

bool ParseControllerSections(const ControllerSections& sections, ControllerModel& model, std::string* refusedField)
{
    // The sections are stored before parsing starts, so the model keeps them even when a parser
    // fails.
    model.sections = sections;
    using Parser = bool (*)(std::string_view, ControllerModel&);
    struct Step {
        ControllerSection section;
        Parser parse;
    };
    static constexpr Step kOrder[] = {
        {kSectionMachine, parseMachine},
        {kSectionMultiAxis, parseMultiAxis},
        {kSectionProgramFormat, parseProgramFormat},
        {kSectionMotion, parseMotion},
        {kSectionCannedCycle, parseCannedCycle},
        {kSectionAddresses, parseAddresses},
        {kSectionInstructions, parseInstructions},
    };
    try {
        // An empty section text fails just as a failing parser does.
        for (const Step& step : kOrder) {
            const std::string& text = sections[static_cast<std::size_t>(step.section)];
            if (text.empty() || !step.parse(text, model)) {
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while building the rows counts as a failed parse, with no field
        // named.
        return false;
    } catch (const FieldOutOfRange& e) {
        // refusedField is written only here; every other failure leaves it as it was.
        if (refusedField) {
            *refusedField = e.field;
        }
        return false;
    }
    return true;
}

bool ParseControllerText(std::string_view fileBytes, ControllerModel& model, std::string* refusedField)
{
    std::optional<ControllerSections> sections = SplitSections(fileBytes);
    // A file that does not split into sections fails before ParseControllerSections writes
    // anything to model.
    return sections && ParseControllerSections(*sections, model, refusedField);
}

}  // namespace nc

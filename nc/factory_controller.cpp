/*
 * Builds the factory definition from compact constant tables. Each row names an address kind or a
 * function by its code, and the stored GBK name is looked up when the row is built, so a row's
 * text matches what the name lookups return. The tables become editor rows, the section writers
 * flatten those rows into fields, and FactoryControllerSections sets them beside fixed field lists
 * for the other five sections before FactoryControllerFile joins all seven.
 */
#include "nc/factory_controller.h"

#include "nc/address_kind.h"
#include "nc/function_code.h"
#include "platform/gbk.h"

namespace nc {
namespace {

// The hole cycles that the R plane and hole bottom rows are tied to; it lists the same G81 to G88
// codes to which the instruction table gives cycle functions.
constexpr const char* kCycleCodes = "G81,G82,G83,G84,G85,G86,G87,G88";

// Flags other than hasValue are written as "1" or "0".
const char* flagText(bool flag) { return flag ? "1" : "0"; }

}  // namespace

std::vector<AddressTableRow> FactoryAddressTable()
{
    struct Row {
        const char* word;
        int kind;
        const char* codes;
    };
    // A letter may appear in several rows; rows sharing a letter are told apart by their kind and
    // by their activating codes, as with the three R rows.
    static constexpr Row kRows[] = {
        {"X", kAddrX, ""},
        {"Y", kAddrY, ""},
        {"Z", kAddrZ, ""},
        {"I", kAddrCentreX, ""},
        {"J", kAddrCentreY, ""},
        {"K", kAddrCentreZ, ""},
        {"R", kAddrRadius, ""},
        {"F", kAddrFeed, ""},
        {"T", kAddrToolNumber, ""},
        {"D", kAddrRadiusCompNumber, ""},
        {"H", kAddrLengthCompNumber, ""},
        {"N", kAddrLineNumber, ""},
        {"S", kAddrSpindleSpeed, ""},
        {"R", kAddrRPlane, kCycleCodes},
        {"Z", kAddrHoleBottom, kCycleCodes},
        {"X", kAddrTransformCentreX, "G68,G51"},
        {"Y", kAddrTransformCentreY, "G68,G51"},
        {"Z", kAddrTransformCentreZ, "G68,G51"},
        {"X", kAddrTranslateX, "G52"},
        {"Y", kAddrTranslateY, "G52"},
        {"Z", kAddrTranslateZ, "G52"},
        {"R", kAddrPlaneRotation, "G68"},
        {"P", kAddrScale, "G51"},
        {"X", kAddrMirrorX, "G51.1"},
        {"Y", kAddrMirrorY, "G51.1"},
    };
    std::vector<AddressTableRow> rows;
    rows.reserve(std::size(kRows));
    for (const Row& r : kRows) {
        // Every factory address row is absolute, with incremental false, and has a value.
        rows.push_back({r.word, std::string(AddressKindName(r.kind)), false, true, r.codes});
    }
    return rows;
}

std::vector<InstructionTableRow> FactoryInstructionTable()
{
    struct Row {
        const char* code;
        int function;
        const char* letters;
    };
    static constexpr Row kRows[] = {
        {"G0", kFnRapid, "X,Y,Z"},
        {"G1", kFnLinear, "X,Y,Z,F"},
        {"G2", kFnCwArc, "X,Y,Z,R,F"},
        {"G2", kFnCwArc, "X,Y,Z,I,J,K,F"},
        {"G3", kFnCcwArc, "X,Y,Z,R,F"},
        {"G3", kFnCcwArc, "X,Y,Z,I,J,K,F"},
        {"G17", kFnPlaneXY, ""},
        {"G18", kFnPlaneZX, ""},
        {"G19", kFnPlaneYZ, ""},
        {"G28", kFnReturnToReference, "X,Y,Z"},
        {"G40", kFnCancelRadiusComp, ""},
        {"G41", kFnRadiusCompLeft, "D"},
        {"G42", kFnRadiusCompRight, "D"},
        {"G43", kFnLengthCompPlus, "H"},
        {"G44", kFnLengthCompMinus, "H"},
        {"G49", kFnCancelLengthComp, ""},
        {"G50", kFnCancelScaling, ""},
        {"G51", kFnScaling, "X,Y,Z,P"},
        {"G50.1", kFnCancelMirror, "X,Y"},
        {"G51.1", kFnMirror, "X,Y"},
        {"G52", kFnTranslation, "X,Y,Z"},
        {"G68", kFnPlaneRotation, "X,Y,R"},
        {"G69", kFnCancelRotation, ""},
        {"G80", kFnCancelCycle, ""},
        {"G81", kFnDrilling, "X,Y,Z,R,F"},
        {"G82", kFnDrillingDwell, "X,Y,Z,R,F"},
        {"G83", kFnDeepHoleDrilling, "X,Y,Z,R,F"},
        {"G84", kFnTapping, "X,Y,Z,R,F"},
        {"G85", kFnFineBoring, "X,Y,Z,R,F"},
        {"G86", kFnBoring, "X,Y,Z,R,F"},
        {"G87", kFnBackBoring, "X,Y,Z,R,F"},
        {"G88", kFnReverseTapping, "X,Y,Z,R,F"},
        {"G98", kFnCycleReturnInitial, ""},
        {"G99", kFnCycleReturnRPlane, ""},
        {"G90", kFnAbsolute, ""},
        {"G91", kFnIncremental, ""},
        {"M6", kFnToolChange, ""},
        {"M30", kFnProgramEnd, ""},
    };
    std::vector<InstructionTableRow> rows;
    rows.reserve(std::size(kRows));
    for (const Row& r : kRows) {
        // Every factory instruction is written as modal; letters is the comma-separated list of
        // address letters the row takes.
        rows.push_back({r.code, std::string(FunctionCodeName(r.function)), true, r.letters});
    }
    return rows;
}

std::string FormatAddressSection(const std::vector<AddressTableRow>& rows)
{
    std::vector<std::string> fields;
    // Each kept row gives exactly five fields in this order, so the section holds five fields per
    // row; the reserve assumes that no row is skipped.
    fields.reserve(rows.size() * 5);
    for (const AddressTableRow& row : rows) {
        if (row.word.empty()) {
            continue;
        }
        fields.push_back(row.word);
        fields.push_back(row.kindName);
        fields.push_back(flagText(row.incremental));
        fields.push_back(row.hasValue ? "Y" : "N");
        fields.push_back(row.activatingCodes);
    }
    return JoinFields(fields);
}

std::string FormatInstructionSection(const std::vector<InstructionTableRow>& rows)
{
    std::vector<std::string> fields;
    // With empty letters on the last row, as M30 has in the factory table, the section ends in a
    // separator.
    fields.reserve(rows.size() * 4);
    for (const InstructionTableRow& row : rows) {
        if (row.code.empty()) {
            continue;
        }
        fields.push_back(row.code);
        fields.push_back(row.functionName);
        fields.push_back(flagText(row.modal));
        fields.push_back(row.letters);
    }
    return JoinFields(fields);
}

ControllerSections FactoryControllerSections()
{
    ControllerSections s;
    // Machine: milling machine, three axes, reference point 100, 100, 100.
    s[kSectionMachine] = JoinFields({"0", "0", platform::utf8ToGbk("3轴fanuc,通用型"), "100.", "100.", "100."});
    // Multi-axis: no RTCP, orthogonal, zero axes, both axes counter-clockwise positive.
    s[kSectionMultiAxis] = JoinFields({"0", "0",                        //
                                       "0.", "0.", "0.", "0.", "0.", "0.", "1", "0",  // fourth axis
                                       "0.", "0.", "0.", "0.", "0.", "0.", "1", "0",  // fifth axis
                                       "0."});
    // The 25 factory address rows make 125 fields.
    s[kSectionAddresses] = FormatAddressSection(FactoryAddressTable());
    // Motion: no rapid extra code, arc centres relative to the arc start.
    s[kSectionMotion] = JoinFields({"", "0", "1"});
    // Canned cycles: R plane and hole bottom absolute.
    s[kSectionCannedCycle] = JoinFields({"1", "1"});
    s[kSectionProgramFormat] = JoinFields({"%", "%", "(", ")", "0"});
    // The 38 factory instruction rows make 152 fields, the last of them empty.
    s[kSectionInstructions] = FormatInstructionSection(FactoryInstructionTable());
    return s;
}

std::string FactoryControllerFile() { return JoinSections(FactoryControllerSections()); }

}  // namespace nc

/*
 * Writes controller definition bytes to a temporary folder, loads them into a new CNcInterpreter
 * and checks whether the load is accepted and what tables it derives. In these cases '\x13'
 * separates sections and '\x11' separates fields. Most cases start from the factory definition and
 * replace one section, so a refusal can be traced to a single field. Names and kinds in the tables
 * are compared as GBK bytes.
 */
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include "platform/gbk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// Source literals are UTF-8, but kind and function names are matched as GBK, so table text must be
// converted. The AddressKindUtf8 case is refused without conversion.
std::string gbk(std::string_view utf8) { return platform::utf8ToGbk(utf8); }

// The factory definition with one section replaced.
std::string factoryWith(int section, std::string text)
{
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[static_cast<std::size_t>(section)] = std::move(text);
    return nc::JoinSections(sections);
}

class ControllerLoading : public ::testing::Test {
protected:
    // Writes test.ctl again and replaces the interpreter on each call, so a reference from
    // interpreter() must not be kept across calls to load.
    bool load(std::string_view bytes)
    {
        const auto path = m_dir.write("test.ctl", bytes);
        m_interpreter = std::make_unique<nc::CNcInterpreter>(path);
        return m_interpreter->IsControllerLoaded();
    }
    // Precondition: load has been called, otherwise the pointer is null.
    nc::CNcInterpreter& interpreter() { return *m_interpreter; }

    testsupport::TempDir m_dir;
    std::unique_ptr<nc::CNcInterpreter> m_interpreter;
};

TEST_F(ControllerLoading, FactoryDefinitionLoadsWithItsTables)
{
    ASSERT_TRUE(load(nc::FactoryControllerFile()));
    // The factory file holds 25 address rows and 38 instruction rows.
    EXPECT_EQ(interpreter().GetAddressTable().size(), 25u);
    ASSERT_EQ(interpreter().GetInstructionTable().size(), 38u);
    // The table ends in a field separator: the last letter list is empty.
    EXPECT_EQ(interpreter().GetInstructionTable().back().code, "M30");
    EXPECT_EQ(interpreter().GetInstructionTable().back().letters.GetCount(), 0);

    std::string start, end, commentStart, commentEnd, rapid;
    bool exact = true, centreAbsolute = true;
    interpreter().GetProgramFormat(start, end, commentStart, commentEnd, exact);
    // The four strings are the program start and end marks and the comment open and close, which
    // join to "%%()".
    EXPECT_EQ(start + end + commentStart + commentEnd, "%%()");
    EXPECT_FALSE(exact);
    interpreter().GetRapidExtraCode(rapid, centreAbsolute);
    EXPECT_EQ(rapid, "");
    EXPECT_FALSE(centreAbsolute);

    const nc::ControllerModel& m = interpreter().GetControllerModel();
    EXPECT_EQ(m.machineKind, 0);
    EXPECT_FALSE(m.hasRotaryAxis);
    EXPECT_FLOAT_EQ(m.referencePoint[2], 100.0f);
    EXPECT_EQ(m.rPlaneMode, nc::kHeightAbsolute);
    EXPECT_EQ(m.holeBottomMode, nc::kHeightAbsolute);
    EXPECT_FALSE(m.tiltedPlaneTranslates);
    // G2 and G3 have two rows each, both with letters: no twins.
    for (const nc::InstructionRow& row : m.instructions) {
        EXPECT_EQ(row.twinRow, -1) << row.code;
        EXPECT_FALSE(row.positional) << row.code;
    }
}

TEST_F(ControllerLoading, SectionCountDecides)
{
    const std::string factory = nc::FactoryControllerFile();
    // Cutting at the last section separator leaves six sections, which is refused. Anything after
    // a seventh separator is ignored, even field separators. A trailing separator with nothing
    // after it still loads all 38 rows.
    const std::string sixSections = factory.substr(0, factory.rfind('\x13'));
    EXPECT_FALSE(load(sixSections));
    EXPECT_TRUE(load(factory + "\x13" "anything at all \x11\x13 more"));
    EXPECT_TRUE(load(factory + "\x13"));
    EXPECT_EQ(interpreter().GetInstructionTable().size(), 38u);
}

struct SectionCase {
    const char* name;
    int section;
    std::string text;
    bool loads;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }


// Combines the loading fixture with a SectionCase parameter.
class DamagedSections : public ControllerLoading, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(DamagedSections, LoadOrRefuse)
{
    EXPECT_EQ(load(factoryWith(GetParam().section, GetParam().text)), GetParam().loads);
}

// Builds a five-field address row: word, kind, incremental flag, value flag and activating codes.
std::string addressRow(std::string_view word, std::string_view kind, std::string_view incremental = "0",
                       std::string_view value = "Y", std::string_view codes = "")
{
    return nc::JoinFields({std::string(word), std::string(kind), std::string(incremental), std::string(value),
                           std::string(codes)});
}

// Builds a four-field instruction row: code, function, modal flag and letter list.
std::string instructionRow(std::string_view code, std::string_view function, std::string_view modal = "1",
                           std::string_view letters = "")
{
    return nc::JoinFields({std::string(code), std::string(function), std::string(modal), std::string(letters)});
}

const std::string kX = gbk("X轴坐标");
const std::string kLinear = gbk("直线运动");

// The machine section needs six fields and a kind from 0 to 5. Multi-axis needs 19 fields with a
// flag of 0 or 1; "1x" still loads. Motion needs three fields, the canned-cycle mode goes up to 4,
// and the program format needs five fields with an exact flag of 0 or 1. An address kind of a
// single space loads, but empty or unknown kinds do not.
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedSections,
    ::testing::Values(
        SectionCase{"EmptyMachine", nc::kSectionMachine, "", false},
        SectionCase{"FiveMachineFields", nc::kSectionMachine, "0\x11" "0\x11" "d\x11" "1\x11" "2", false},
        SectionCase{"MachineKind5", nc::kSectionMachine, "0\x11" "5\x11" "d\x11" "1\x11" "2\x11" "3", true},
        SectionCase{"MachineKind6", nc::kSectionMachine, "0\x11" "6\x11" "d\x11" "1\x11" "2\x11" "3", false},
        SectionCase{"MachineKindNegative", nc::kSectionMachine, "0\x11-1\x11" "d\x11" "1\x11" "2\x11" "3", false},
        SectionCase{"FlagOneX", nc::kSectionMultiAxis,
                    "1x\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11"
                    "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11" "0",
                    true},
        SectionCase{"FlagTwo", nc::kSectionMultiAxis,
                    "2\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11"
                    "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11" "0",
                    false},
        SectionCase{"EighteenAxisFields", nc::kSectionMultiAxis,
                    "0\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0\x11"
                    "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "0\x11" "1\x11" "0",
                    false},
        SectionCase{"TwoMotionFields", nc::kSectionMotion, "\x11" "0", false},
        SectionCase{"MotionFlagTwo", nc::kSectionMotion, "\x11" "2\x11" "0", false},
        SectionCase{"CycleMode4", nc::kSectionCannedCycle, "4\x11" "4", true},
        SectionCase{"CycleMode5", nc::kSectionCannedCycle, "1\x11" "5", false},
        SectionCase{"OneCycleField", nc::kSectionCannedCycle, "1", false},
        SectionCase{"FourFormatFields", nc::kSectionProgramFormat, "%\x11%\x11(\x11)", false},
        SectionCase{"ExactMatchTwo", nc::kSectionProgramFormat, "%\x11%\x11(\x11)\x11" "2", false},
        SectionCase{"AddressKindSpace", nc::kSectionAddresses, addressRow("X", " "), true},
        SectionCase{"AddressKindEmpty", nc::kSectionAddresses, addressRow("X", ""), false},
        SectionCase{"AddressKindUnknown", nc::kSectionAddresses, addressRow("X", "X"), false},
        SectionCase{"AddressKindUtf8", nc::kSectionAddresses, addressRow("X", "X轴坐标"), false},
        SectionCase{"AddressFieldsNotFive", nc::kSectionAddresses, addressRow("X", kX) + "\x11" "Y", false},
        SectionCase{"AddressIncrementalTwo", nc::kSectionAddresses, addressRow("X", kX, "2"), false},
        SectionCase{"InstructionFunctionEmpty", nc::kSectionInstructions, instructionRow("G1", ""), false},
        SectionCase{"InstructionFieldsNotFour", nc::kSectionInstructions, instructionRow("G1", kLinear) + "\x11",
                    false},
        SectionCase{"InstructionModalTwo", nc::kSectionInstructions, instructionRow("G1", kLinear, "2"), false},
        SectionCase{"InstructionOneRow", nc::kSectionInstructions, instructionRow("G1", kLinear, "0", "X"), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerLoading, SpaceKindIsKindZeroAndValueFlagReadsFirstByte)
{
    // A kind of a single space maps to kAddrNone. The value flag is false for "N" and "No" and
    // true for "y" and for an empty field. An incremental flag of "1x" reads as set.
    const std::string rows = addressRow("X", " ") + "\x11" + addressRow("A", kX, "0", "N") + "\x11"
                             + addressRow("B", kX, "0", "No") + "\x11" + addressRow("C", kX, "0", "y") + "\x11"
                             + addressRow("D", kX, "1x", "");
    ASSERT_TRUE(load(factoryWith(nc::kSectionAddresses, rows)));
    const auto table = interpreter().GetAddressTable();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].kind, nc::kAddrNone);
    EXPECT_FALSE(table[1].hasValue);
    EXPECT_FALSE(table[2].hasValue);
    EXPECT_TRUE(table[3].hasValue);
    EXPECT_TRUE(table[4].hasValue);
    EXPECT_TRUE(table[4].incremental);
}

// With the exact flag 0, codes and letters are upper-cased, leading spaces are dropped and leading
// zeros in numbers are removed, so "g01" becomes "G1", "m030" becomes "M30" and " x" becomes "X".
// The "1" in the motion fields sets arcCentreAbsolute. With the flag 1, the second load keeps
// every text as written.
TEST_F(ControllerLoading, ExactMatchDecidesNormalisation)
{
    const std::string instructions = instructionRow("g01", kLinear, "1", "x, y,f") + "\x11"
                                     + instructionRow("G2", gbk("顺时针圆弧运动"), "1", "X,R");
    const std::string addresses = addressRow(" x", kX, "0", "Y", "g01, G02");

    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionInstructions] = instructions;
    sections[nc::kSectionAddresses] = addresses;
    sections[nc::kSectionMotion] = nc::JoinFields({"g00", "1", "0"});
    sections[nc::kSectionProgramFormat] = nc::JoinFields({"o", "m030", "(", ")", "0"});
    ASSERT_TRUE(load(nc::JoinSections(sections)));
    const nc::ControllerModel& m = interpreter().GetControllerModel();
    EXPECT_EQ(m.instructions[0].code, "G1");
    EXPECT_EQ(m.instructions[0].letters.GetAt(1), "Y");
    EXPECT_EQ(m.addresses[0].word, "X");
    // " G02" in the activating codes is normalised to "G2", which is found at index 1.
    EXPECT_EQ(m.addresses[0].activatingCodes.Find("G2"), 1);
    EXPECT_EQ(m.rapidExtraCode, "G0");
    EXPECT_TRUE(m.arcCentreAbsolute);
    EXPECT_EQ(m.programStart, "O");
    EXPECT_EQ(m.programEnd, "M30");

    sections[nc::kSectionProgramFormat] = nc::JoinFields({"o", "m030", "(", ")", "1"});
    ASSERT_TRUE(load(nc::JoinSections(sections)));
    const nc::ControllerModel& exact = interpreter().GetControllerModel();
    EXPECT_EQ(exact.instructions[0].code, "g01");
    EXPECT_EQ(exact.instructions[0].letters.GetAt(1), " y");
    EXPECT_EQ(exact.addresses[0].word, " x");
    EXPECT_EQ(exact.rapidExtraCode, "g00");
    EXPECT_EQ(exact.programEnd, "m030");
}

TEST_F(ControllerLoading, DerivedInstructionData)
{
    const std::string call = gbk("固定循环调用");
    const std::string drill = gbk("普通钻削");
    const std::string tilted = gbk("倾斜加工面");
    // Rows 0 to 2 share the code G81, and the first row's twinRow points at the last of them, row
    // 2. Rows 6 and 7 differ in whether a number comes before '@' in their letters. The G68.2 row
    // lists U, and U's address kind is an X offset of a coordinate translation, which sets
    // tiltedPlaneTranslates.
    const std::string rows = instructionRow("G81", drill, "1", "X,Y,Z,R,F") + "\x11"          // 0
                             + instructionRow("G81", drill, "1", "") + "\x11"                  // 1: twin
                             + instructionRow("G81", drill, "0", "") + "\x11"                  // 2: last twin
                             + instructionRow("M98", call, "0", "G1") + "\x11"                 // 3
                             + instructionRow("M99", call, "0", "G81") + "\x11"                // 4: last call
                             + instructionRow("G1", kLinear, "1", "X") + "\x11"                // 5
                             + instructionRow("G65", gbk("圆弧圆心"), "0", "P,1@G65") + "\x11" // 6
                             + instructionRow("G66", gbk("圆弧圆心"), "0", "@X") + "\x11"      // 7
                             + instructionRow("G68.2", tilted, "1", "X,Y,Z,U");                 // 8
    const std::string addresses = addressRow("X", kX) + "\x11" + addressRow("U", gbk("坐标系平移X轴偏移"));
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionInstructions] = rows;
    sections[nc::kSectionAddresses] = addresses;
    ASSERT_TRUE(load(nc::JoinSections(sections)));
    const nc::ControllerModel& m = interpreter().GetControllerModel();
    EXPECT_EQ(m.instructions[0].twinRow, 2);
    EXPECT_EQ(m.instructions[5].twinRow, -1);
    EXPECT_TRUE(m.needsCycleCall[nc::kFnDrilling]);
    EXPECT_FALSE(m.needsCycleCall[nc::kFnLinear]);  // listed by the earlier call row only
    EXPECT_TRUE(m.instructions[6].positional);
    EXPECT_FALSE(m.instructions[7].positional);
    EXPECT_TRUE(m.tiltedPlaneTranslates);
}

// The fourth direction (0,0,2) is normalised to (0,0,1). The fifth direction (3,0,4) has length 5
// and becomes (0.6,0,0.8). Fields 5 to 7 are the fourth-axis position, fields 8 and 16 are the
// counter-clockwise flags, and the last field is the pivot length. The copy held in the model is
// normalised too.
TEST_F(ControllerLoading, MultiAxisDirectionsComeOutNormalised)
{
    const std::string axes = nc::JoinFields({"1", "0", "0", "0", "2", "5", "6", "7", "1", "0", "3", "0", "4", "0",
                                             "0", "0", "0", "1", "150."});
    ASSERT_TRUE(load(factoryWith(nc::kSectionMultiAxis, axes)));
    const nc::MultiAxisParams p = interpreter().GetMultiAxisParams();
    EXPECT_TRUE(p.rtcp);
    EXPECT_FLOAT_EQ(p.fourthDirection[0], 0.0f);
    EXPECT_FLOAT_EQ(p.fourthDirection[1], 0.0f);
    EXPECT_FLOAT_EQ(p.fourthDirection[2], 1.0f);
    EXPECT_FLOAT_EQ(p.fourthPosition[0], 5.0f);
    EXPECT_FLOAT_EQ(p.fifthDirection[0], 0.6f);
    EXPECT_FLOAT_EQ(p.fifthDirection[2], 0.8f);
    EXPECT_TRUE(p.fourthCounterClockwisePositive);
    EXPECT_FALSE(p.fifthCounterClockwisePositive);
    EXPECT_FLOAT_EQ(p.pivotLength, 150.0f);
    EXPECT_FLOAT_EQ(interpreter().GetControllerModel().multiAxis.fourthDirection[2], 1.0f);

    // The factory's zero vectors stay zero.
    ASSERT_TRUE(load(nc::FactoryControllerFile()));
    // A zero vector cannot be scaled to unit length and stays zero.
    EXPECT_FLOAT_EQ(interpreter().GetMultiAxisParams().fourthDirection[2], 0.0f);
}

TEST_F(ControllerLoading, MachineKindSetsTheRotaryAxes)
{
    struct Kind {
        const char* kind;
        bool has4, has5;
    };
    // Kind 0 has no rotary axis, kinds 1 and 2 add only the fourth, and kinds 3 to 5 add both. An
    // empty description field is accepted here.
    for (const Kind& k : {Kind{"0", false, false}, Kind{"1", true, false}, Kind{"2", true, false},
                          Kind{"3", true, true}, Kind{"4", true, true}, Kind{"5", true, true}}) {
        ASSERT_TRUE(load(factoryWith(nc::kSectionMachine, nc::JoinFields({"0", k.kind, "", "1", "2", "3"}))));
        const nc::ControllerModel& m = interpreter().GetControllerModel();
        EXPECT_EQ(m.has4thAxis, k.has4) << k.kind;
        EXPECT_EQ(m.has5thAxis, k.has5) << k.kind;
        EXPECT_EQ(m.hasRotaryAxis, k.has4 || k.has5) << k.kind;
        EXPECT_EQ(interpreter().GetMultiAxisParams().machineKind, m.machineKind);
    }
}

// Damaged files as they turn up: every one is refused, nothing crashes (the sanitizer
// build reads past nothing), and a refused file leaves no tables behind.
struct DamagedFile {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }


// A fixed seed for mt19937 gives the same bytes on every run, so a failing random case can be
// repeated.
std::string randomBytes(unsigned seed, std::size_t size)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

class DamagedFiles : public ControllerLoading, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFiles, AreRefused)
{
    EXPECT_FALSE(load(GetParam().bytes));
    // A refused load must leave no tables behind, as well as reporting failure.
    EXPECT_TRUE(interpreter().GetAddressTable().empty());
    EXPECT_TRUE(interpreter().GetInstructionTable().empty());
}

const std::string kFactory = nc::FactoryControllerFile();

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFiles,
    ::testing::Values(DamagedFile{"Empty", ""}, DamagedFile{"OneNul", std::string(1, '\0')},
                      DamagedFile{"NulFirst", std::string(1, '\0') + kFactory},
                      DamagedFile{"Separators", std::string(64, '\x13')},
                      DamagedFile{"FieldSeparators", std::string(64, '\x11')},
                      DamagedFile{"SevenEmptySections", std::string(7, '\x13') + "x"},
                      DamagedFile{"Random1", randomBytes(1, 4096)}, DamagedFile{"Random2", randomBytes(2, 65536)},
                      DamagedFile{"RandomWithSeparators",
                                  randomBytes(3, 100) + "\x13" + randomBytes(4, 100) + "\x13\x13\x13\x13\x13\x13"},
                      DamagedFile{"TruncatedInMachine", kFactory.substr(0, 10)},
                      DamagedFile{"TruncatedInAddresses", kFactory.substr(0, kFactory.find("G68"))},
                      DamagedFile{"TruncatedMidInstructionRow", kFactory.substr(0, kFactory.size() - 3)},
                      DamagedFile{"NulInsideAddresses", kFactory.substr(0, 300) + '\0' + kFactory.substr(300)},
                      DamagedFile{"Utf8Names", platform::gbkToUtf8(kFactory)},
                      DamagedFile{"CrLfLineEnds", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads every prefix of the factory file, one load per byte of its length. A prefix that loads
// must have fewer instruction rows than the factory, with the same codes in the same order.
TEST_F(ControllerLoading, EveryTruncationIsRefusedOrAWholeRowPrefix)
{
    // A cut at a row boundary of the last table still reads as a shorter table; every
    // other cut is refused.
    const auto factoryRows = nc::FactoryInstructionTable();
    for (std::size_t size = 0; size < kFactory.size(); ++size) {
        if (load(kFactory.substr(0, size))) {
            const auto rows = interpreter().GetInstructionTable();
            ASSERT_LT(rows.size(), factoryRows.size()) << size;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].code, factoryRows[i].code) << size;
            }
        }
    }
}

TEST_F(ControllerLoading, MissingFilesAndFoldersAreRefused)
{
    // A path that does not exist, and a folder with a .ctl name, are both refused without an error
    // escaping.
    nc::CNcInterpreter missing(m_dir / "none.ctl");
    EXPECT_FALSE(missing.IsControllerLoaded());
    std::filesystem::create_directory(m_dir / "folder.ctl");
    nc::CNcInterpreter folder(m_dir / "folder.ctl");
    EXPECT_FALSE(folder.IsControllerLoaded());
}

TEST_F(ControllerLoading, HugeFileIsRefusedUnread)
{
    // A valid definition followed by more than the size limit of ignored bytes.
    const auto path = m_dir.write("huge.ctl", kFactory + "\x13");
    // resize_file pads with zero bytes after the trailing separator, where they are ignored. One
    // byte over the limit is refused without being read. Exactly the limit loads, so the limit is
    // inclusive.
    std::filesystem::resize_file(path, nc::kMaxControllerFileBytes + 1);
    nc::CNcInterpreter huge(path);
    EXPECT_FALSE(huge.IsControllerLoaded());

    std::filesystem::resize_file(path, nc::kMaxControllerFileBytes);
    nc::CNcInterpreter atLimit(path);
    EXPECT_TRUE(atLimit.IsControllerLoaded());
}

TEST_F(ControllerLoading, ReloadingABrokenFileDropsTheOldDefinition)
{
    ASSERT_TRUE(load(kFactory));
    // A failed reload drops the old tables and the loaded state. test.ctl is still on disk, so
    // loading it again succeeds.
    EXPECT_FALSE(interpreter().LoadControllerFile(m_dir.write("bad.ctl", "garbage")));
    EXPECT_FALSE(interpreter().IsControllerLoaded());
    EXPECT_TRUE(interpreter().GetInstructionTable().empty());
    EXPECT_TRUE(interpreter().LoadControllerFile(m_dir / "test.ctl"));
}

}  // namespace

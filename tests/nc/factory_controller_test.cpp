/*
 * Checks the factory controller data against the loader and the writers. The factory sections are
 * written to a file, loaded by the interpreter, turned back into editor rows and formatted again,
 * and the result must match the file byte for byte. Further tests pin the shipped file, the
 * default section contents, the writers' rule of skipping rows without a word or code, the GBK
 * name tables, and per-row flags in tables of 1500 rows.
 */
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include "platform/gbk.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The model read back into the row form the editor pages hold.
std::vector<nc::AddressTableRow> addressRowsOf(const nc::ControllerModel& m)
{
    std::vector<nc::AddressTableRow> rows;
    for (const nc::AddressRow& r : m.addresses) {
        // Each row becomes {word, kind name, incremental, hasValue, codes}, with the activating
        // codes joined by commas; codes G1 and G2 read back as G1,G2.
        std::string codes;
        for (int i = 0; i < r.activatingCodes.GetCount(); ++i) {
            // Only entries after the first get a leading comma.
            codes += (i ? "," : "") + std::string(r.activatingCodes.GetAt(i));
        }
        rows.push_back({r.word, std::string(nc::AddressKindName(r.kind)), r.incremental, r.hasValue, codes});
    }
    return rows;
}

// Same as the address helper for instructions: {code, function name, modal, letters}, with the
// letters joined by commas.
std::vector<nc::InstructionTableRow> instructionRowsOf(const nc::ControllerModel& m)
{
    std::vector<nc::InstructionTableRow> rows;
    for (const nc::InstructionRow& r : m.instructions) {
        std::string letters;
        for (int i = 0; i < r.letters.GetCount(); ++i) {
            letters += (i ? "," : "") + std::string(r.letters.GetAt(i));
        }
        rows.push_back({r.code, std::string(nc::FunctionCodeName(r.function)), r.modal, letters});
    }
    return rows;
}

TEST(FactoryController, LoadsIntoTheFactoryTablesAndWritesBackByteForByte)
{
    testsupport::TempDir dir;
    // An empty error code means the write succeeded.
    ASSERT_FALSE(nc::WriteControllerFile(dir / "Fanuc.ctl", nc::FactoryControllerSections()));
    nc::CNcInterpreter interpreter(dir / "Fanuc.ctl");
    ASSERT_TRUE(interpreter.IsControllerLoaded());
    const nc::ControllerModel& model = interpreter.GetControllerModel();

    // Loading the factory file yields exactly the factory tables.
    EXPECT_EQ(addressRowsOf(model), nc::FactoryAddressTable());
    EXPECT_EQ(instructionRowsOf(model), nc::FactoryInstructionTable());

    // Written back from what was loaded: tables from the model, the rest as read.
    nc::ControllerSections written = model.sections;
    written[nc::kSectionAddresses] = nc::FormatAddressSection(addressRowsOf(model));
    written[nc::kSectionInstructions] = nc::FormatInstructionSection(instructionRowsOf(model));
    ASSERT_FALSE(nc::WriteControllerFile(dir / "Copy.ctl", written));
    // Equal bytes show that loading and re-formatting the tables loses nothing and that the other
    // sections pass through unchanged.
    EXPECT_EQ(dir.read("Copy.ctl"), dir.read("Fanuc.ctl"));
}

TEST(FactoryController, ShippedFileIsWhatTheWriterProduces)
{
    const std::string shipped = testsupport::readBytes(testsupport::sourceFolder() / "Controller/Fanuc.ctl");
    // On a mismatch, the message gives the command that rebuilds the shipped file.
    EXPECT_EQ(shipped, nc::FactoryControllerFile())
        << "regenerate with: write_factory_controller Controller/Fanuc.ctl";
}

TEST(FactoryController, DefaultsAsTheEditorPagesShowThem)
{
    const nc::ControllerSections s = nc::FactoryControllerSections();
    const auto machine = nc::SplitFields(s[nc::kSectionMachine]);
    ASSERT_EQ(machine.size(), 6u);
    // The third machine field is stored in GBK and read here as UTF-8.
    EXPECT_EQ(platform::gbkToUtf8(machine[2]), "3轴fanuc,通用型");
    EXPECT_EQ(machine[3], "100.");
    EXPECT_EQ(nc::SplitFields(s[nc::kSectionMultiAxis]).size(), 19u);
    EXPECT_EQ(s[nc::kSectionMotion], "\x11" "0\x11" "1");
    EXPECT_EQ(s[nc::kSectionCannedCycle], "1\x11" "1");
    EXPECT_EQ(s[nc::kSectionProgramFormat], "%\x11%\x11(\x11)\x11" "0");
    // The instruction section ends with the empty letter list of M30.
    EXPECT_EQ(s[nc::kSectionInstructions].back(), '\x11');
    // 25 address rows of five fields each.
    EXPECT_EQ(nc::SplitFields(s[nc::kSectionAddresses]).size(), 25u * 5u);
    // 38 rows of four fields: the trailing separator supplies M30's empty letter list as the 152nd
    // field.
    EXPECT_EQ(nc::SplitFields(s[nc::kSectionInstructions]).size(), 38u * 4u);
}

TEST(FactoryController, WritersLeaveOutRowsWithoutWordOrCode)
{
    // The second row has no word and is left out; the first row writes incremental true as 1 and
    // no value as N.
    std::vector<nc::AddressTableRow> addresses = {{"X", "a", true, false, "G1"}, {"", "b", false, true, ""}};
    EXPECT_EQ(nc::FormatAddressSection(addresses), "X\x11" "a\x11" "1\x11" "N\x11" "G1");
    // The first row has no code and is dropped; an empty letter list still leaves the separator
    // after modal 0.
    std::vector<nc::InstructionTableRow> instructions = {{"", "f", true, ""}, {"M30", "e", false, ""}};
    EXPECT_EQ(nc::FormatInstructionSection(instructions), "M30\x11" "e\x11" "0\x11");
}

TEST(StoredNames, AreGbkBytes)
{
    EXPECT_EQ(nc::AddressKindName(nc::kAddrX), "X\xD6\xE1\xD7\xF8\xB1\xEA");
    // kAddrNone's name is a single space, not empty, while an empty name finds no kind.
    EXPECT_EQ(nc::AddressKindName(nc::kAddrNone), " ");
    EXPECT_EQ(nc::FindAddressKind("X\xD6\xE1\xD7\xF8\xB1\xEA"), nc::kAddrX);
    EXPECT_EQ(nc::FindAddressKind(""), -1);
    // Kind 38 and function -1 have no name.
    EXPECT_EQ(nc::AddressKindName(38), "");
    EXPECT_EQ(platform::gbkToUtf8(nc::AddressKindName(nc::kAddrWorkSurface)), "工件表面坐标");
    EXPECT_EQ(platform::gbkToUtf8(nc::FunctionCodeName(nc::kFnCycleReturnRPlane)), "钻循环返回到R面");
    EXPECT_EQ(nc::FindFunctionCode(nc::FunctionCodeName(nc::kFnToolChange)), nc::kFnToolChange);
    EXPECT_EQ(nc::FunctionCodeName(-1), "");
    // Every kind and every function maps back to itself, so no two kinds or functions can share a
    // name.
    for (int kind = 0; kind < nc::kAddressKindCount; ++kind) {
        EXPECT_EQ(nc::FindAddressKind(nc::AddressKindName(kind)), kind);
    }
    for (int function = 0; function < nc::kFunctionCodeCount; ++function) {
        EXPECT_EQ(nc::FindFunctionCode(nc::FunctionCodeName(function)), function);
    }
}

}  // namespace

namespace {

TEST(LongTables, EveryRowKeepsItsOwnFlagPastAThousandRows)
{
    // 1500 copies of factory address row 0 and instruction row 1; the checks on rows 1233 and 1235
    // show those copies have incremental off and modal on.
    std::vector<nc::AddressTableRow> addresses(1500, nc::FactoryAddressTable()[0]);
    std::vector<nc::InstructionTableRow> instructions(1500, nc::FactoryInstructionTable()[1]);
    addresses[1234].incremental = true;
    addresses[1499].hasValue = false;
    instructions[1234].modal = false;

    // The other sections come from the factory data so the file loads.
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionAddresses] = nc::FormatAddressSection(addresses);
    sections[nc::kSectionInstructions] = nc::FormatInstructionSection(instructions);
    testsupport::TempDir dir;
    ASSERT_FALSE(nc::WriteControllerFile(dir / "long.ctl", sections));
    nc::CNcInterpreter interpreter(dir / "long.ctl");
    ASSERT_TRUE(interpreter.IsControllerLoaded());
    const auto rows = interpreter.GetAddressTable();
    ASSERT_EQ(rows.size(), 1500u);
    // After the load, only the changed rows differ from their neighbours.
    EXPECT_TRUE(rows[1234].incremental);
    EXPECT_FALSE(rows[1233].incremental);
    EXPECT_FALSE(rows[1499].hasValue);
    EXPECT_FALSE(interpreter.GetInstructionTable()[1234].modal);
    EXPECT_TRUE(interpreter.GetInstructionTable()[1235].modal);
    // The whole address table, codes included, round-trips as well.
    EXPECT_EQ(addressRowsOf(interpreter.GetControllerModel()), addresses);
}

}  // namespace

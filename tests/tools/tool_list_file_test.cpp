/*
 * Exercises the binary tool list that SaveToolList writes and LoadToolList reads. The file holds a
 * four-byte little-endian count, then for each tool its text form, a 0x13 byte, its fixed-size
 * parameter block and another 0x13. Loading replaces the caller's vector, skips records whose
 * texts break lines and reports them in one prompt message, and stops at the count or at the end
 * of the data. A count of zero or less is refused with no message.
 */
#include "platform/file_io.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"
#include "tools/param_block.h"
#include "tools/tool_data.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Lets reads through and fails every write with no_space_on_device.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

// Builds the count bytes low byte first; the cast to unsigned makes the shifts take the
// two's-complement bits, so 1 gives 01 00 00 00 and -1 gives four 0xFF bytes.
std::string countHeader(std::int32_t n)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(n) >> (8 * i));
    }
    return bytes;
}

// Sets a name, number and kind, display 1 and colour rgb(0, 190, 255); the dimension texts keep
// their defaults.
tools::ToolRecord numbered(std::string name, std::string number, std::int32_t kind)
{
    tools::CToolData tool;
    tool.name = std::move(name);
    tool.number = std::move(number);
    tool.kind = kind;
    tool.display = 1;
    tool.colour = tools::rgb(0, 190, 255);
    return tool;
}

// One record as the file holds it, its block cut to blockSize bytes.
std::string record(const tools::ToolRecord& tool, std::size_t blockSize = tools::kParamBlockSize)
{
    // A blockSize below the encoded size lets a case build a record whose block is too short.
    const auto block = tools::encodeParamBlock(tool);
    return tools::CToolData::ToText(tool) + "\x13" +
           std::string(reinterpret_cast<const char*>(block.data()), blockSize) + "\x13";
}

std::vector<std::string> namesOf(const std::vector<tools::ToolRecord>& list)
{
    std::vector<std::string> names;
    for (const auto& t : list) {
        names.push_back(t.name);
    }
    return names;
}

}  // namespace

TEST(ToolListFile, OneDefaultToolTakes97Bytes)
{
    testsupport::TempDir dir;
    testsupport::RecordingPrompt prompt;
    const std::vector<tools::ToolRecord> list = {tools::CToolData()};
    ASSERT_TRUE(tools::CToolData().SaveToolList(dir / "a.lst", list, prompt));
    const std::string bytes = dir.read("a.lst");
    // Worked size: 4 count bytes, the default tool's 35 text bytes at 4 to 38, the end byte at 39,
    // a 56-byte block at 40 to 95 and the end byte at 96 make 97.
    ASSERT_EQ(bytes.size(), 97u);
    EXPECT_EQ(bytes.substr(0, 4), countHeader(1));
    EXPECT_EQ(bytes[39], '\x13');
    EXPECT_EQ(bytes[96], '\x13');
    EXPECT_TRUE(prompt.texts().empty());
}

TEST(ToolListFile, ToolsReadBackInOrderMemberByMember)
{
    testsupport::TempDir dir;
    testsupport::RecordingPrompt prompt;
    std::vector<tools::ToolRecord> list = {numbered("D10", "1", 0), numbered("R3", "2", 1), numbered("C6", "", 4)};
    list[1].colour = tools::rgb(0x13, 0x13, 0x13);  // the record-end byte inside a block
    list[1].shankDefined = 1;
    list[1].shankColour = 0x00131313;
    list[2].toolDims = {"6", "", "45", "40"};

    ASSERT_TRUE(tools::CToolData().SaveToolList(dir / "a.lst", list, prompt));
    std::vector<tools::ToolRecord> read;
    ASSERT_TRUE(tools::CToolData().LoadToolList(dir / "a.lst", read, prompt));
    // The colours put 0x13 bytes inside the block, so equality here shows that the reader takes
    // the block by its size rather than stopping at the first 0x13.
    EXPECT_EQ(read, list);
    EXPECT_TRUE(prompt.texts().empty());
}

// A name from a tool list with a line break in it would add a section to ToolLib.ini and
// make the tool unreadable: the import skips that record, says so, and keeps the rest.
TEST(ToolListFile, ARecordWhoseTextsSplitLinesIsSkippedAndReported)
{
    testsupport::TempDir dir;
    testsupport::RecordingPrompt prompt;
    // The second record breaks lines in its name and the third in its number; the first and last
    // are clean.
    std::vector<tools::ToolRecord> list = {numbered("D10", "1", 0), numbered("\n[Injected]\n", "2", 1),
                                           numbered("R3", "3\r\nx=1", 1), numbered("C6", "4", 4)};
    ASSERT_TRUE(tools::CToolData().SaveToolList(dir / "a.lst", list, prompt));
    std::vector<tools::ToolRecord> read;
    ASSERT_TRUE(tools::CToolData().LoadToolList(dir / "a.lst", read, prompt));
    EXPECT_EQ(read, (std::vector<tools::ToolRecord>{list[0], list[3]}));
    // The message names the skipped records by position and name, with the name's line breaks
    // shown as spaces; the third is named R3 although its number carried the break.
    EXPECT_EQ(prompt.texts(),
              std::vector<std::string>{"刀具列表中有2个刀具的名称或尺寸含有换行符，已跳过: 第2个( [Injected] )、第3个(R3)"});

    // Straight into the library, such a tool is refused and the file keeps its tools.
    EXPECT_EQ(tools::CToolData().SaveToIni(list[0], dir / "ToolLib.ini"), std::error_code());
    const std::string before = dir.read("ToolLib.ini");
    // SaveToIni returns invalid_argument for either text and writes nothing, so the file still
    // matches before and D10 still loads.
    EXPECT_EQ(tools::CToolData().SaveToIni(list[1], dir / "ToolLib.ini"), std::errc::invalid_argument);
    EXPECT_EQ(tools::CToolData().SaveToIni(list[2], dir / "ToolLib.ini"), std::errc::invalid_argument);
    EXPECT_EQ(dir.read("ToolLib.ini"), before);
    tools::ToolRecord back;
    EXPECT_TRUE(tools::CToolData().LoadFromIni(back, "D10", dir / "ToolLib.ini"));
}

// A damaged list may skip every record: one message counts them and names the first few,
// however many there are.
TEST(ToolListFile, ManySkippedRecordsGiveOneMessage)
{
    struct Case {
        std::size_t tools;
        std::size_t broken;  // the first ones, named "B1", "B2", ...
        const char* message;
    };
    // One skipped record gives a message without a count; 100000 skipped ones give a single
    // message that counts them all but names only the first five.
    const Case cases[] = {
        {3, 1, "刀具列表中的第1个刀具(B1 )的名称或尺寸含有换行符，已跳过"},
        {100000, 100000,
         "刀具列表中有100000个刀具的名称或尺寸含有换行符，已跳过: 第1个(B1 )、第2个(B2 )、第3个(B3 )、第4个(B4 )、第5个(B5 )等"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        std::vector<tools::ToolRecord> list;
        for (std::size_t i = 0; i < c.tools; ++i) {
            const std::string n = std::to_string(i + 1);
            list.push_back(numbered(i < c.broken ? "B" + n + "\n" : "T" + n, n, 0));
        }
        testsupport::RecordingPrompt prompt;
        ASSERT_TRUE(tools::CToolData().SaveToolList(dir / "big.lst", list, prompt));
        std::vector<tools::ToolRecord> read;
        ASSERT_TRUE(tools::CToolData().LoadToolList(dir / "big.lst", read, prompt));
        EXPECT_EQ(read.size(), c.tools - c.broken);
        EXPECT_EQ(prompt.texts(), std::vector<std::string>{c.message});
    }
}

TEST(ToolListFile, TheCountAndCompleteRecordsDecideWhatIsRead)
{
    const auto t1 = numbered("T1", "1", 0);
    const auto t2 = numbered("T2", "2", 1);
    const auto t3 = numbered("T3", "3", 2);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // The count bounds what is read but need not be reached: a short count stops early, a long one
    // ends with the data, and a record whose block is one byte short is dropped alone.
    const std::vector<Case> cases = {
        {"count above the records", countHeader(5) + record(t1) + record(t2) + record(t3), {"T1", "T2", "T3"}},
        {"a 55-byte block is skipped", countHeader(3) + record(t1) + record(t2, 55) + record(t3), {"T1", "T3"}},
        {"records beyond the count are not stored", countHeader(2) + record(t1) + record(t2) + record(t3),
         {"T1", "T2"}},
        {"the last record may lack its end byte", countHeader(1) + record(t1).substr(0, record(t1).size() - 1),
         {"T1"}},
        {"a count without records", countHeader(4), {}},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        testsupport::RecordingPrompt prompt;
        // read starts with a stale entry that no case expects, so loading must replace the vector,
        // not append to it.
        std::vector<tools::ToolRecord> read = {numbered("old", "9", 0)};
        ASSERT_TRUE(tools::CToolData().LoadToolList(dir.write("case.lst", c.bytes), read, prompt)) << c.what;
        EXPECT_EQ(namesOf(read), c.expected) << c.what;
        EXPECT_TRUE(prompt.texts().empty()) << c.what;
    }
}

TEST(ToolListFile, NoPositiveCountIsRefusedSilently)
{
    testsupport::TempDir dir;
    // A zero count with a record after it, a count of -1, an empty file and a three-byte file too
    // short for the count each return false and leave read as it was.
    for (const std::string& bytes : {countHeader(0) + record(numbered("T1", "1", 0)), countHeader(-1), ""s, "\x01\x00\x00"s}) {
        testsupport::RecordingPrompt prompt;
        std::vector<tools::ToolRecord> read = {numbered("old", "9", 0)};
        EXPECT_FALSE(tools::CToolData().LoadToolList(dir.write("a.lst", bytes), read, prompt)) << bytes.size();
        EXPECT_EQ(namesOf(read), std::vector<std::string>{"old"});
        EXPECT_TRUE(prompt.texts().empty());
    }
}

TEST(ToolListFile, AMissingFileIsReported)
{
    testsupport::TempDir dir;
    testsupport::RecordingPrompt prompt;
    std::vector<tools::ToolRecord> read;
    EXPECT_FALSE(tools::CToolData().LoadToolList(dir / "missing.lst", read, prompt));
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"刀具列表文件不存在或损坏"});
}

TEST(ToolListFile, AFailedWriteKeepsTheOldFileAndIsReported)
{
    testsupport::TempDir dir;
    const std::string before = countHeader(1) + record(numbered("T1", "1", 0));
    dir.write("a.lst", before);
    testsupport::RecordingPrompt prompt;
    FailingWrites faults;
    platform::ScopedFileFaultInjector guard(faults);
    const std::vector<tools::ToolRecord> list = {numbered("T2", "2", 1)};
    EXPECT_FALSE(tools::CToolData().SaveToolList(dir / "a.lst", list, prompt));
    // The old file survives byte for byte, and the prompt gives the same message as for a missing
    // file.
    EXPECT_EQ(dir.read("a.lst"), before);
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"刀具列表文件不存在或损坏"});
}

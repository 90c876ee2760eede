/*
 * Checks the tool library kept in one INI file. Tools are put into a ToolLibrary, saved, and
 * loaded back with ToolLibrary::load, which reports failures through an error_code. names() lists
 * every section in file order, while entries() keeps only the sections that read as tools, and
 * holds() matches names regardless of case. A save under an injected write fault must leave the
 * file as it was.
 */
#include "platform/file_io.h"
#include "support/temp_dir.h"
#include "tools/tool_data.h"
#include "tools/tool_library.h"

#include <gtest/gtest.h>

namespace {

// Lets every read through and fails every write with read_only_file_system once a
// ScopedFileFaultInjector installs it.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::read_only_file_system);
    }
};

// Sets only the name, kind, diameter, length and display, so entries() later reports the kind,
// diameter and length of such a tool as its summary.
tools::ToolRecord libraryTool(std::string name, std::int32_t kind, std::string diameter, std::string length)
{
    tools::CToolData tool;
    tool.name = std::move(name);
    tool.kind = kind;
    tool.toolDims[tools::dim::Diameter] = std::move(diameter);
    tool.toolDims[tools::dim::Length] = std::move(length);
    tool.display = 1;
    return tool;
}

}  // namespace

TEST(ToolLibrary, ListsTheReadableToolsInFileOrder)
{
    testsupport::TempDir dir;
    {
        tools::ToolLibrary library;
        library.put(libraryTool("D10", 0, "10", "75"));
        library.put(libraryTool("R5", 1, "10", "60"));
        library.put(libraryTool("D10R1", 2, "10", "50"));
        // save returns an error_code, so false means the file was written.
        ASSERT_FALSE(library.save(dir / "ToolLib.ini"));
    }
    // A hand-edited section without its block is not a tool.
    dir.write("ToolLib.ini", dir.read("ToolLib.ini") + "[Broken]\r\nDimension=8\r\n");

    std::error_code ec;
    auto library = tools::ToolLibrary::load(dir / "ToolLib.ini", ec);
    ASSERT_FALSE(ec);
    // names() reads section names alone, so the blockless Broken section appears in file order
    // here, while entries(), holds() and tool() need a readable tool.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"D10", "R5", "D10R1", "Broken"}));
    const auto entries = library.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].name, "D10R1");
    EXPECT_EQ(entries[2].summary, (tools::ToolSummary{2, "10", "50"}));
    EXPECT_TRUE(library.holds("r5"));
    EXPECT_FALSE(library.holds("Broken"));
    EXPECT_EQ(library.tool("R5"), libraryTool("R5", 1, "10", "60"));

    library.remove("R5");
    ASSERT_FALSE(library.save(dir / "ToolLib.ini"));
    tools::ToolRecord out;
    EXPECT_FALSE(tools::CToolData().LoadFromIni(out, "R5", dir / "ToolLib.ini"));
    EXPECT_TRUE(tools::CToolData().LoadFromIni(out, "D10", dir / "ToolLib.ini"));
}

TEST(ToolLibrary, AMissingFileIsReported)
{
    testsupport::TempDir dir;
    std::error_code ec;
    const auto library = tools::ToolLibrary::load(dir / "ToolLib.ini", ec);
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(library.entries().empty());
}

TEST(ToolLibrary, AFailedSaveKeepsTheOldFile)
{
    testsupport::TempDir dir;
    dir.write("ToolLib.ini", "[Keep]\r\n");
    std::error_code ec;
    auto library = tools::ToolLibrary::load(dir / "ToolLib.ini", ec);
    library.put(libraryTool("New", 0, "6", "40"));
    FailingWrites faults;
    platform::ScopedFileFaultInjector guard(faults);
    EXPECT_EQ(library.save(dir / "ToolLib.ini"), std::errc::read_only_file_system);
    EXPECT_EQ(dir.read("ToolLib.ini"), "[Keep]\r\n");
}

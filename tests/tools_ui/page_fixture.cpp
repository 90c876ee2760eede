/*
 * Sets up a temporary program folder with a Config subfolder, and writes tools into its ini files
 * through CToolData so that the pages read them from disk. The callbacks that services() returns
 * capture the fixture, so they read viewTool, metric and the folder when they are called. A test
 * can therefore change metric after building the services.
 */
#include "page_fixture.h"

#include "settings/unit.h"
#include "tools/tool_data.h"

#include <filesystem>

namespace tooltest {

PageFixture::PageFixture() { std::filesystem::create_directories(folder / "Config"); }

tools::ui::ToolPageServices PageFixture::services()
{
    return {[this] { return viewTool; }, [this] { return metric; }, [this] { return folder.path(); }};
}

void PageFixture::putLibraryTool(const tools::ToolRecord& tool) const
{
    tools::CToolData data;
    data.SaveToIni(tool, folder / "Config/ToolLib.ini");
}

void PageFixture::putDefaultTool(const tools::ToolRecord& tool, bool metricUnit) const
{
    tools::CToolData data;
    data.SaveToIniKey(settings::unitSection(metricUnit), "Paramerter", tool, folder / "Config/Simulator.ini");
}

// The holder dimensions 80, 50, 30, 80 match the texts a freshly built holder page shows.
tools::ToolRecord solidTool(const char* name, int libraryKind)
{
    tools::ToolRecord tool;
    tool.name = name;
    tool.kind = libraryKind;
    tool.toolDims = {"10", "2", "30", "50"};
    tool.display = 1;
    tool.colour = tools::rgb(10, 20, 30);
    tool.shankDims = {"30", "20", "30", "80"};
    tool.holderDefined = 1;
    tool.holderDisplay = 1;
    tool.holderColour = tools::rgb(40, 50, 60);
    tool.holderDims = {"80", "50", "30", "80"};
    return tool;
}

}  // namespace tooltest

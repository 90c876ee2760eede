/*
 * Builds the tool pages' fixed file paths under the program folder and fills in the built-in
 * default tool. Every path asks the caller's appFolder function afresh on each call, so the folder
 * can change between calls.
 */
#include "tools/ui/tool_page_services.h"

#include "settings/simulator_settings.h"
#include "tools/ui/tab_page.h"

namespace tools::ui {

namespace {
constexpr std::string_view kConfigFolder = "Config";
constexpr std::string_view kResourceFolder = "Resource";
constexpr std::string_view kLibraryFileName = "ToolLib.ini";

struct BuiltInTool {
    const char* name;
    const char* diameter;
    const char* length;
};
constexpr BuiltInTool kMetricBuiltIn{"D12", "12", "80"};
constexpr BuiltInTool kInchBuiltIn{"D3/4", "0.75", "3"};
constexpr const char* kBuiltInNumber = "1";
}  // namespace

void giveBuiltInDefaultTool(ToolRecord& tool, bool metric)
{
    const BuiltInTool& builtIn = metric ? kMetricBuiltIn : kInchBuiltIn;
    tool.name = builtIn.name;
    tool.number = kBuiltInNumber;
    tool.kind = kind::None;
    tool.toolDims[dim::Diameter] = builtIn.diameter;
    tool.toolDims[dim::Length] = builtIn.length;
    tool.display = 1;
    tool.colour = kStartToolColour;
    tool.shankDefined = 0;
    tool.holderDefined = 0;
}

std::filesystem::path libraryFile(const ToolPageServices& services)
{
    // Config and the file name are appended as relative parts, so the result is absolute whenever
    // appFolder returns an absolute path, and no current directory is consulted.
    return services.appFolder() / kConfigFolder / kLibraryFileName;
}

std::filesystem::path simulatorFile(const ToolPageServices& services)
{
    return services.appFolder() / kConfigFolder / settings::kSimulatorSettingsFile;
}

std::filesystem::path resourceFile(const ToolPageServices& services, std::string_view name)
{
    return services.appFolder() / kResourceFolder / name;
}

}  // namespace tools::ui

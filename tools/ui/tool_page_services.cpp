#include "tools/ui/tool_page_services.h"

#include "settings/simulator_settings.h"

namespace tools::ui {

namespace {
constexpr std::string_view kConfigFolder = "Config";
constexpr std::string_view kResourceFolder = "Resource";
constexpr std::string_view kLibraryFileName = "ToolLib.ini";
}  // namespace

std::filesystem::path libraryFile(const ToolPageServices& services)
{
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

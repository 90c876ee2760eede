/*
 * Chooses the controller definition at startup. An interpreter is built on the configured path,
 * then on the factory path if that one does not load, and the result records which source loaded
 * and the first load error seen.
 */
#include "nc/controller_startup.h"

#include "platform/app_paths.h"

namespace nc {

std::filesystem::path FactoryControllerPath(const std::filesystem::path& appFolder)
{
    return appFolder / "Controller" / "Fanuc.ctl";
}

StartupInterpreter OpenStartupInterpreter(std::string_view storedPath, const std::filesystem::path& appFolder)
{
    const std::filesystem::path factory = FactoryControllerPath(appFolder);
    // An empty stored path makes the configured file the factory file, which is then tried twice.
    const std::filesystem::path configured =
        storedPath.empty() ? factory : platform::resolveStoredPath(storedPath, appFolder);

    StartupInterpreter result;
    result.interpreter = std::make_unique<CNcInterpreter>(configured);
    if (result.interpreter->IsControllerLoaded()) {
        result.source = StartupController::Configured;
        return result;
    }
    result.refusal = result.interpreter->LoadError();
    result.interpreter = std::make_unique<CNcInterpreter>(factory);
    // The configured file's error is kept when it has one; only otherwise is the factory file's
    // error reported.
    if (result.refusal.empty()) {
        result.refusal = result.interpreter->LoadError();
    }
    result.source = result.interpreter->IsControllerLoaded() ? StartupController::Factory : StartupController::Generic;
    return result;
}

}  // namespace nc

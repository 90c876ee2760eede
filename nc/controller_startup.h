#pragma once

// Which controller definition the program starts with: the configured file, else the
// factory file Controller/Fanuc.ctl beside the executable (silently), else none, and
// the built-in generic interpreter runs the programs. The application shows the message
// below only in the last case.

#include "nc/nc_interpreter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace nc {

inline constexpr std::string_view kGenericControllerMessage =
    "机床及控制系统初始化失败,将使用默认（通用型）的机床及控制系统";

enum class StartupController { Configured, Factory, Generic };

struct StartupInterpreter {
    std::unique_ptr<CNcInterpreter> interpreter;
    StartupController source = StartupController::Generic;
    // Set when a definition was refused for a number beyond the float range; shown first.
    std::string refusal;
};

// The factory definition's place: <app folder>/Controller/Fanuc.ctl.
std::filesystem::path FactoryControllerPath(const std::filesystem::path& appFolder);

// storedPath is the configured value as the settings file holds it (GBK bytes, Windows
// or Linux form); empty stands for the factory file.
StartupInterpreter OpenStartupInterpreter(std::string_view storedPath, const std::filesystem::path& appFolder);

}  // namespace nc

#pragma once

// What the machine settings dialogs need of the program: the settings file, the serial
// ports the system has, the folder browser and the application's transfer folders.

#include "platform/serial/port_list.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace transfer::ui {

struct MachineDialogServices {
    std::filesystem::path configFile;  // CommConfig.ini
    std::function<std::vector<platform::serial::SerialPortEntry>()> ports;
    // (owner, title, start folder) → the chosen folder, empty for Cancel.
    std::function<QString(QWidget* owner, const QString& title, const QString& start)> chooseFolder;
    // Shown for a machine without a folder of its own (GBK).
    std::string sendFolder;
    std::string receiveFolder;
};

}  // namespace transfer::ui

#pragma once

// A system's serial devices laid out in a temporary folder: a sysfs tty class folder and a
// /dev-like folder whose nodes are links to pseudo-terminals (a MachinePeer's port), with
// serial/by-id links to them as udev makes them (relative, two folders up).

#include "platform/serial/port_list.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace transfertest {

class DeviceFolders {
public:
    platform::serial::SerialDeviceFolders folders() const { return {m_root / "dev", m_root / "sys/class/tty"}; }
    std::string node(std::string_view tty) const { return (m_root / "dev" / tty).string(); }
    std::string byId(std::string_view name) const { return (m_root / "dev/serial/by-id" / name).string(); }

    // A tty with a device behind it whose node links to target (a pty's path).
    void addDevice(std::string_view tty, const std::string& target)
    {
        m_root.write("sys/class/tty/" + std::string(tty) + "/device/uevent", "");
        std::filesystem::create_directories(m_root / "dev");
        std::filesystem::create_symlink(target, m_root / "dev" / tty);
    }
    // The same with its by-id link.
    void addAdapter(std::string_view tty, const std::string& target, std::string_view byIdName)
    {
        addDevice(tty, target);
        addByIdLink(byIdName, tty);
    }
    // A by-id link to the node of tty, whether that is there or not.
    void addByIdLink(std::string_view byIdName, std::string_view tty)
    {
        std::filesystem::create_directories(m_root / "dev/serial/by-id");
        std::filesystem::create_symlink(std::filesystem::path("../..") / tty, byId(byIdName));
    }
    // A standard port: its node a plain file; uartType 0 is a port reserved without a UART.
    void addStandardPort(std::string_view tty, int uartType)
    {
        m_root.write("sys/class/tty/" + std::string(tty) + "/device/uevent", "");
        m_root.write("sys/class/tty/" + std::string(tty) + "/type", std::to_string(uartType) + "\n");
        m_root.write("dev/" + std::string(tty), "");
    }
    // Something of the class folder only, as given.
    void addClassEntry(std::string_view file) { m_root.write("sys/class/tty/" + std::string(file), ""); }

private:
    testsupport::TempDir m_root;
};

}  // namespace transfertest

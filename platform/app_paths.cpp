/*
 * Finds the program's folders on Linux: the executable's folder comes from the /proc/self/exe link
 * and the config path and current directory are built from it, stored settings paths are resolved
 * against a given base, and the documents folder comes from Qt's standard locations.
 */
#include "platform/app_paths.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <system_error>
#include <unistd.h>

namespace platform {

std::filesystem::path appFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // SetCurrentDirToAppFolder takes this empty path as no folder and returns 0.
    if (ec) {
        return {};
    }
    return exe.parent_path();
}

int SetCurrentDirToAppFolder()
{
    const auto folder = appFolder();
    if (folder.empty()) {
        return 0;
    }
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return ec ? 0 : 1;
}

std::filesystem::path configFile(std::string_view name) { return appFolder() / "Config" / std::string(name); }

std::filesystem::path resolveStoredPath(std::string_view stored, const std::filesystem::path& base)
{
    std::string text(stored);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (text.size() >= 2 && text[0] == '.' && text[1] == '/') {
        return base / text.substr(2);
    }
    // The test looks at stored, not text: after the backslash swap "\Controller\Fanuc.ctl" reads
    // "/Controller/Fanuc.ctl", which is_absolute would keep as a root path instead of
    // base/Controller/Fanuc.ctl.
    const bool windowsRooted = !stored.empty() && stored.front() == '\\';
    if (windowsRooted) {
        return base / text.substr(1);
    }
    std::filesystem::path path(text);
    return path.is_absolute() ? path : base / path;
}

std::filesystem::path documentsFolder()
{
    // A documents folder that is not there would end up as a name in the open dialog.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) {
        return std::filesystem::path(docs.toStdString());
    }
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString());
}

}  // namespace platform

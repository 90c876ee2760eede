#pragma once

// The program's folders. Run-time data lives beside the executable (Config/, Controller/,
// Resource/, Help/); paths stored by older files in the Windows form are mapped here.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The folder that holds the running executable (from /proc/self/exe).
std::filesystem::path appFolder();

// Makes the executable's folder the current directory: 1 on success, 0 when the folder
// cannot be had (the current directory is then unchanged).
int SetCurrentDirToAppFolder();

// <app folder>/Config/<name>, the file a Windows build reached as .\Config\<name>.
std::filesystem::path configFile(std::string_view name);

// A path as settings files store it: "\Controller\Fanuc.ctl" or ".\Config\x" is relative
// to base (the executable's folder); backslashes become slashes; an absolute Linux path
// stays as it is; a relative one is taken from base.
std::filesystem::path resolveStoredPath(std::string_view stored, const std::filesystem::path& base);

// The user's documents folder (the folder an empty initial-folder setting stands for); the
// home folder when there is no documents folder on disk.
std::filesystem::path documentsFolder();

}  // namespace platform

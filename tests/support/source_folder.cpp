/*
 * Finds the repository's source folder once per process: the environment variable when it is set
 * and non-empty, otherwise the CMakeCache.txt two folders above the running executable, and throws
 * when neither names an existing directory.
 */
#include "source_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {
namespace {

constexpr std::string_view kSourceFolderVariable = "QUOREL_SOURCE_DIR";
constexpr std::string_view kCacheEntry = "CMAKE_HOME_DIRECTORY:INTERNAL=";

std::filesystem::path fromBuildCache()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    // If the cache file cannot be opened, the loop reads no line and the function returns an empty
    // path.
    std::ifstream cache(exe.parent_path().parent_path() / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);) {
        if (line.starts_with(kCacheEntry)) {
            // The rest of the line is the path: "CMAKE_HOME_DIRECTORY:INTERNAL=/src" gives "/src".
            return line.substr(kCacheEntry.size());
        }
    }
    return {};
}

std::filesystem::path find()
{
    std::filesystem::path folder;
    // data() is usable as a C string here because the view wraps a null-terminated literal.
    if (const char* given = std::getenv(kSourceFolderVariable.data()); given != nullptr && *given != '\0') {
        folder = given;
    } else {
        folder = fromBuildCache();
    }
    if (folder.empty() || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("the source folder is unknown: set QUOREL_SOURCE_DIR to the repository's folder");
    }
    return folder;
}

}  // namespace

const std::filesystem::path& sourceFolder()
{
    // If find() throws, the static stays uninitialised, so the next call searches again.
    static const std::filesystem::path folder = find();
    return folder;
}

}  // namespace testsupport

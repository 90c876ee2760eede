/*
 * Gives one-call access to profile keys by path on top of IniFile: each read loads the whole file
 * and asks it for one key, and each write goes through rewrite, which loads the file, applies one
 * change and saves it again. No IniFile outlives a call, so every call sees the file as it is on
 * disk at that moment.
 */
#include "platform/profile.h"

namespace platform::profile {
namespace {

template <typename Change>
std::error_code rewrite(const std::filesystem::path& file, Change change)
{
    std::error_code ec;
    IniFile ini = IniFile::load(file, &ec);
    // A missing file is not an error here: the change is applied to what load returned and saved,
    // so the first write creates the file.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        // An existing file that cannot be read must not be replaced by one key.
        return ec;
    }
    // The change runs before anything is saved, so a refused value leaves the file on disk
    // untouched.
    if (!change(ini)) {
        return std::make_error_code(std::errc::invalid_argument);  // a text that would split its line
    }
    return ini.save(file);
}

}  // namespace

int readInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int def)
{
    // The load's error is not asked for: an unreadable or missing file is handed as loaded to
    // readInt, which decides whether def comes back.
    return IniFile::load(file).readInt(section, key, def);
}

std::string readString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferSize)
{
    return IniFile::load(file).readString(section, key, def, bufferSize);
}

bool readStruct(const std::filesystem::path& file, std::string_view section, std::string_view key,
                std::span<std::uint8_t> out)
{
    return IniFile::load(file).readStruct(section, key, out);
}

std::error_code writeString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                            std::string_view value)
{
    return rewrite(file, [&](IniFile& ini) { return ini.writeString(section, key, value); });
}

std::error_code writeInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         long long value)
{
    return rewrite(file, [&](IniFile& ini) { return ini.writeInt(section, key, value); });
}

std::error_code writeStruct(const std::filesystem::path& file, std::string_view section, std::string_view key,
                            std::span<const std::uint8_t> data)
{
    return rewrite(file, [&](IniFile& ini) { return ini.writeStruct(section, key, data); });
}

}  // namespace platform::profile

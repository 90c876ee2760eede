#pragma once

// One-call access to a profile file, as the Windows profile functions offer it: each
// call reads (and a write rewrites) the file. Code that reads or writes many keys of one
// file loads an IniFile once instead.

#include "platform/ini_file.h"

namespace platform::profile {

int readInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int def);
std::string readString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferSize);
bool readStruct(const std::filesystem::path& file, std::string_view section, std::string_view key,
                std::span<std::uint8_t> out);

// Each write keeps every other line of the file and replaces it through a temporary
// file and a rename; an error leaves the old file as it was.
std::error_code writeString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                            std::string_view value);
std::error_code writeInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         long long value);
std::error_code writeStruct(const std::filesystem::path& file, std::string_view section, std::string_view key,
                            std::span<const std::uint8_t> data);

}  // namespace platform::profile

/*
 * Makes a uniquely named folder under the system's temporary folder and removes it with its
 * contents on destruction. Files in it are written and read byte for byte, and write first creates
 * any missing parent folders, so a name may include subfolders.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorel-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the same string then holds the
    // created folder's name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const
{
    const auto file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    writeBytes(file, bytes);
    return file;
}

std::string TempDir::read(std::string_view name) const { return readBytes(m_path / name); }

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport

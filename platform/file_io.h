#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Reads a whole file. A missing or unreadable file gives an error and leaves out empty.
std::error_code readFile(const std::filesystem::path& file, std::string& out);

// Replaces a file's contents through a temporary file in the same folder and a rename:
// on any failure the old file is left exactly as it was and the error is returned.
std::error_code writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Test seam for failures that cannot be provoked as root (no read permission, a full
// disk): while an injector is installed, every read and write asks it first, and a
// non-empty error code it returns is what the operation reports.
class FileFaultInjector {
public:
    virtual ~FileFaultInjector() = default;
    virtual std::error_code beforeRead(const std::filesystem::path& file) = 0;
    virtual std::error_code beforeWrite(const std::filesystem::path& file) = 0;
};

// Installs an injector for the lifetime of the guard (tests only).
class ScopedFileFaultInjector {
public:
    explicit ScopedFileFaultInjector(FileFaultInjector& injector);
    ~ScopedFileFaultInjector();
    ScopedFileFaultInjector(const ScopedFileFaultInjector&) = delete;
    ScopedFileFaultInjector& operator=(const ScopedFileFaultInjector&) = delete;

private:
    FileFaultInjector* m_previous;
};

}  // namespace platform

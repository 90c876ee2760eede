#pragma once

// What the computer is, for the environment information page: read from the files the
// kernel and the distribution keep below a root folder ("/" in the program, a fake tree
// in tests). Every text is trimmed and cut to kFactTextLength characters; a fact with
// no source stays empty.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t kFactTextLength = 50;

struct CpuFacts {
    std::string name;
    std::string speed;       // MHz as the kernel gives it
    std::string identifier;  // "family/model/stepping"
    std::string vendor;
    long count = 0;          // processors online
};

struct BiosFacts {
    std::string name;
    std::string version;
    std::string date;
    std::string identifier;
};

// Kilobytes as /proc/meminfo gives them.
struct MemoryFacts {
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
    std::uint64_t virtualKb = 0;  // MemTotal + SwapTotal
    int loadPercent = 0;          // (MemTotal - MemAvailable) * 100 / MemTotal
};

struct DiskSpace {
    std::uint64_t totalMb = 0;
    std::uint64_t freeMb = 0;
};

struct SystemFacts {
    CpuFacts cpu;
    BiosFacts bios;
    MemoryFacts memory;
    std::vector<std::string> mounts;  // real file systems, "/" first
    std::string videoName;
    std::string videoVendor;
    std::vector<std::string> networkCards;  // without loopback
    std::string soundName;
    std::string systemName;
    std::string systemVersion;
};

// Trims blanks at both ends and keeps the first kFactTextLength characters (UTF-8).
std::string factText(std::string_view text);

SystemFacts readSystemFacts(const std::filesystem::path& root);

// Bytes of memory the system can give this process now without ending a program for it:
// MemAvailable, held to what the process's memory cgroup (v2) and each cgroup above it
// have left below their limits. None when /proc/meminfo gives no figure.
std::optional<std::uint64_t> readAvailableMemory(const std::filesystem::path& root);

// The size of the file system mounted at mount (below root); none when it cannot be read.
std::optional<DiskSpace> readDiskSpace(const std::filesystem::path& root, std::string_view mount);

}  // namespace platform

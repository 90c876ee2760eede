/*
 * Reads facts about the machine from kernel and distribution text files, each path mapped below
 * root by below. A missing file reads as empty text, so the facts taken from it stay empty or
 * zero. Text is split into lines and "key: value" pairs by small string_view helpers, and every
 * text fact passes through factText. readSystemFacts gathers everything into one SystemFacts.
 * readAvailableMemory and readDiskSpace are separate figures: the first combines /proc/meminfo
 * with the cgroup limits, and the second comes from statvfs.
 */
#include "platform/system_info.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

constexpr std::uint64_t kBytesPerMb = 1ULL << 20;
constexpr std::uint64_t kBytesPerKb = 1ULL << 10;
constexpr std::string_view kCgroupRoot = "/sys/fs/cgroup";
constexpr int kPercent = 100;
constexpr std::string_view kVideoClassPrefix = "0x03";

std::filesystem::path below(const std::filesystem::path& root, std::string_view absolute)
{
    // relative_path drops the leading "/"; an absolute right side would otherwise replace root in
    // operator/.
    return root / std::filesystem::path(absolute).relative_path();
}

std::string readText(const std::filesystem::path& file)
{
    // A file that cannot be opened yields no characters, so the result is empty.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    // A final newline adds no empty line: "a\nb\n" gives {"a", "b"}, while "a\n\nb" keeps the
    // empty middle line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        result.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return result;
}

// "key<sep>value" lines: the first value of key, or empty.
std::string_view valueOf(std::string_view text, std::string_view key, char separator)
{
    for (const std::string_view line : lines(text)) {
        const std::size_t at = line.find(separator);
        // The key must equal the whole trimmed text before the separator. The key "model"
        // therefore skips a "model name" line and matches "model\t\t: 158".
        if (at != std::string_view::npos && trimmed(line.substr(0, at)) == key) {
            return trimmed(line.substr(at + 1));
        }
    }
    return {};
}

std::uint64_t kilobytes(std::string_view meminfo, std::string_view key)
{
    const std::string_view value = valueOf(meminfo, key, ':');
    std::uint64_t number = 0;
    // from_chars stops at the first non-digit, so "524288 kB" gives 524288; a value without
    // leading digits leaves 0.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

std::optional<std::uint64_t> number(std::string_view text)
{
    text = trimmed(text);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be digits. A cgroup v2 memory.max of "max" (no limit) therefore
    // gives nullopt, and so does an empty file.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The room left below the memory limits of the process's cgroup and of every cgroup above
// it (the unified hierarchy's "0::/path" line); none where no limit is set.
std::optional<std::uint64_t> cgroupRoom(const std::filesystem::path& root)
{
    std::string_view own;
    const std::string membership = readText(below(root, "/proc/self/cgroup"));
    for (const std::string_view line : lines(membership)) {
        // The last "0::" line wins.
        if (line.rfind("0::", 0) == 0) {
            own = trimmed(line.substr(3));
        }
    }
    if (own.empty()) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> room;
    const std::filesystem::path top = below(root, kCgroupRoot);
    // The own cgroup "/a/b" is visited as "a/b", then "a", then "" (the top folder itself).
    // parent_path of "a" is "", which ends the loop after the top folder.
    for (std::filesystem::path group = std::filesystem::path(own).relative_path();; group = group.parent_path()) {
        const std::filesystem::path folder = top / group;
        const std::optional<std::uint64_t> limit = number(readText(folder / "memory.max"));
        const std::optional<std::uint64_t> used = number(readText(folder / "memory.current"));
        if (limit) {
            // Example: limit 1000 with 400 used leaves 600, and a parent with limit 2000 and 1800
            // used leaves 200, so room becomes 200. Usage above a limit gives 0.
            const std::uint64_t left = *limit > used.value_or(0) ? *limit - used.value_or(0) : 0;
            room = std::min(room.value_or(left), left);
        }
        if (group.empty()) {
            break;
        }
    }
    return room;
}

std::string unquoted(std::string_view text)
{
    // Quotes are removed only when they stand at both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

std::string fileFact(const std::filesystem::path& file) { return factText(readText(file)); }

CpuFacts readCpu(const std::filesystem::path& root)
{
    const std::string cpuinfo = readText(below(root, "/proc/cpuinfo"));
    CpuFacts cpu;
    // valueOf takes the first match, so these fields come from the first processor listed.
    cpu.name = factText(valueOf(cpuinfo, "model name", ':'));
    cpu.speed = factText(valueOf(cpuinfo, "cpu MHz", ':'));
    cpu.identifier = factText(std::string(valueOf(cpuinfo, "cpu family", ':')) + "/" +
                              std::string(valueOf(cpuinfo, "model", ':')) + "/" +
                              std::string(valueOf(cpuinfo, "stepping", ':')));
    cpu.vendor = factText(valueOf(cpuinfo, "vendor_id", ':'));
    // sysconf gives -1 when it cannot tell.
    cpu.count = sysconf(_SC_NPROCESSORS_ONLN);
    return cpu;
}

MemoryFacts readMemory(const std::filesystem::path& root)
{
    const std::string meminfo = readText(below(root, "/proc/meminfo"));
    MemoryFacts memory;
    memory.totalKb = kilobytes(meminfo, "MemTotal");
    // availableKb is held to totalKb so the unsigned subtraction below cannot wrap. Example:
    // 8000000 total and 2000000 available give a load of 75.
    memory.availableKb = std::min(kilobytes(meminfo, "MemAvailable"), memory.totalKb);
    memory.virtualKb = memory.totalKb + kilobytes(meminfo, "SwapTotal");
    if (memory.totalKb > 0) {
        memory.loadPercent = static_cast<int>((memory.totalKb - memory.availableKb) * kPercent / memory.totalKb);
    }
    return memory;
}

// Mount points of file systems on a device; the kernel's own (proc, sysfs, tmpfs, ...) have
// no /dev source.
std::vector<std::string> readMounts(const std::filesystem::path& root)
{
    std::vector<std::string> mounts;
    const std::string table = readText(below(root, "/proc/mounts"));
    for (const std::string_view line : lines(table)) {
        std::istringstream fields{std::string(line)};
        std::string device;
        std::string mount;
        fields >> device >> mount;
        // Only the first line for each mount point is kept.
        if (device.rfind("/dev/", 0) != 0 || mount.empty() ||
            std::find(mounts.begin(), mounts.end(), mount) != mounts.end()) {
            continue;
        }
        mounts.push_back(mount);
    }
    // stable_partition moves "/" to the front and keeps the rest in table order.
    std::stable_partition(mounts.begin(), mounts.end(), [](const std::string& m) { return m == "/"; });
    return mounts;
}

void readVideo(const std::filesystem::path& root, SystemFacts& facts)
{
    std::error_code ec;
    std::vector<std::filesystem::path> devices;
    for (const auto& entry : std::filesystem::directory_iterator(below(root, "/sys/bus/pci/devices"), ec)) {
        devices.push_back(entry.path());
    }
    // Sorted PCI addresses make the result the lowest-addressed device whose class starts with the
    // display prefix; the directory error only leaves the list empty.
    std::sort(devices.begin(), devices.end());
    for (const auto& device : devices) {
        if (factText(readText(device / "class")).rfind(kVideoClassPrefix, 0) == 0) {
            facts.videoName = factText("PCI " + fileFact(device / "device"));
            facts.videoVendor = fileFact(device / "vendor");
            return;
        }
    }
}

std::vector<std::string> readNetworkCards(const std::filesystem::path& root)
{
    std::vector<std::string> cards;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(below(root, "/sys/class/net"), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "lo") {
            cards.push_back(factText(name));
        }
    }
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The first card's long name: " 0 [PCH ]: HDA-Intel - HDA Intel PCH".
std::string readSound(const std::filesystem::path& root)
{
    const std::string cards = readText(below(root, "/proc/asound/cards"));
    const std::vector<std::string_view> all = lines(cards);
    if (all.empty()) {
        return {};
    }
    const std::string_view first = all.front();
    const std::size_t dash = first.find(" - ");
    // Text after the first " - ", or the whole line when there is none.
    return factText(dash == std::string_view::npos ? first : first.substr(dash + 3));
}

}  // namespace

std::string factText(std::string_view text)
{
    text = trimmed(text);
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < kFactTextLength) {
        ++at;
        // Continuation bytes of UTF-8 belong to the character before them.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
            ++at;
        }
        ++characters;
    }
    return std::string(text.substr(0, at));
}

SystemFacts readSystemFacts(const std::filesystem::path& root)
{
    SystemFacts facts;
    facts.cpu = readCpu(root);
    const std::filesystem::path dmi = below(root, "/sys/class/dmi/id");
    facts.bios.name = fileFact(dmi / "bios_vendor");
    facts.bios.version = fileFact(dmi / "bios_version");
    facts.bios.date = fileFact(dmi / "bios_date");
    facts.bios.identifier = fileFact(dmi / "board_name");
    facts.memory = readMemory(root);
    facts.mounts = readMounts(root);
    readVideo(root, facts);
    facts.networkCards = readNetworkCards(root);
    facts.soundName = readSound(root);
    const std::string release = readText(below(root, "/etc/os-release"));
    facts.systemName = factText(unquoted(valueOf(release, "PRETTY_NAME", '=')));
    facts.systemVersion = fileFact(below(root, "/proc/sys/kernel/osrelease"));
    return facts;
}

std::optional<std::uint64_t> readAvailableMemory(const std::filesystem::path& root)
{
    const std::string meminfo = readText(below(root, "/proc/meminfo"));
    // "MemAvailable:   524288 kB"
    std::string_view figure = valueOf(meminfo, "MemAvailable", ':');
    // "524288 kB" becomes "524288", which is 536870912 bytes after multiplying by kBytesPerKb.
    figure = figure.substr(0, figure.find(' '));
    const std::optional<std::uint64_t> availableKb = number(figure);
    if (!availableKb) {
        return std::nullopt;
    }
    const std::uint64_t available = *availableKb * kBytesPerKb;
    // Without any cgroup limit, MemAvailable stands alone.
    return std::min(available, cgroupRoom(root).value_or(available));
}

std::optional<DiskSpace> readDiskSpace(const std::filesystem::path& root, std::string_view mount)
{
    struct statvfs info {};
    if (statvfs(below(root, mount).c_str(), &info) != 0) {
        return std::nullopt;
    }
    const std::uint64_t block = info.f_frsize;
    // f_frsize is the unit of the block counts. Example: 1000000 blocks of 4096 bytes are 3906 MB,
    // since the division truncates 3906.25. f_bavail counts the blocks free to unprivileged users.
    return DiskSpace{info.f_blocks * block / kBytesPerMb, info.f_bavail * block / kBytesPerMb};
}

}  // namespace platform

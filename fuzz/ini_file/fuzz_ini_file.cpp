// Any profile file, then one write of a section, key and value taken from the input
// (the parts after the file, separated by NUL bytes). The file's bytes survive a parse
// unchanged; a write refuses a text that would split a line, or a name no line could give
// back, and changes nothing then;
// otherwise the written key reads back what was written, in memory and after the bytes
// are parsed again, and no other key changes its value.

#include "platform/ini_file.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every value a reader can reach: the first section of each name, the first key of each.
Values readableValues(const platform::IniFile& ini)
{
    Values values;
    for (const std::string& section : ini.sectionNames()) {
        for (const std::string& key : ini.keyNames(section)) {
            if (const auto value = ini.value(section, key)) {
                values.emplace(std::make_pair(section, key), *value);
            }
        }
    }
    return values;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A section name that a "[name]" line gives back.
bool readableSection(std::string_view section) { return section.find(']') == std::string_view::npos; }

// A key name that a "key=value" line gives back, in a line that no reader takes for a
// section or a comment.
bool readableKey(std::string_view key)
{
    key = trim(key);
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

void checkUnchangedBut(const Values& before, const Values& after, std::string_view section, std::string_view key)
{
    for (const auto& [where, value] : before) {
        if (platform::equalsIgnoreCase(where.first, trim(section)) &&
            platform::equalsIgnoreCase(where.second, trim(key))) {
            continue;
        }
        const auto it = after.find(where);
        FUZZ_CHECK(it != after.end() && it->second == value, "a write changes no other key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzzsupport::splitParts(fuzzsupport::asText(data, size), 4);
    const std::string_view file = parts[0];
    const std::string_view section = parts[1];
    const std::string_view key = parts[2];
    const std::string_view value = parts[3];

    platform::IniFile ini = platform::IniFile::parse(file);
    FUZZ_CHECK(ini.bytes() == file, "a parsed file keeps its bytes");
    const Values before = readableValues(ini);

    const bool fits =
        platform::fitsOnOneLine(section) && platform::fitsOnOneLine(key) && platform::fitsOnOneLine(value);
    const bool written = ini.writeString(section, key, value);
    FUZZ_CHECK(written == (fits && readableSection(section) && readableKey(key)),
               "a write succeeds exactly when its texts fit on one line and its names read back");
    if (!written) {
        FUZZ_CHECK(ini.bytes() == file, "a refused write changes nothing");
        return 0;
    }
    const platform::IniFile reread = platform::IniFile::parse(ini.bytes());
    FUZZ_CHECK(ini.value(section, key) == std::string(value), "the written value reads back");
    FUZZ_CHECK(reread.value(section, key) == std::string(value), "the written value reads back from the bytes");
    checkUnchangedBut(before, readableValues(reread), section, key);

    // Numbers and blocks under the same key read back as well.
    long long number = 0;
    if (!value.empty()) {
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
    }
    FUZZ_CHECK(ini.writeInt(section, key, number), "a number fits on one line");
    FUZZ_CHECK(ini.readInt(section, key, 0) == static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX)),
               "the written number reads back, saturated to 32 bits");
    const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
    FUZZ_CHECK(ini.writeStruct(section, key, block), "a block fits on one line");
    std::vector<std::uint8_t> back(value.size());
    FUZZ_CHECK(ini.readStruct(section, key, back) && std::equal(back.begin(), back.end(), block.begin()),
               "the written block reads back");
    return 0;
}

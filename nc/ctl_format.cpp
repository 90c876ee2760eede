/*
 * Converts a definition file's bytes to seven section strings and back, and reads numbers from
 * fields. SplitParts and SplitFields return views into the caller's text, valid only while that
 * text lives, while SplitSections copies each section into its own string. Both number readers
 * take the sign off first and share one first-character test, so "--5" or "abc" reads as zero.
 */
#include "nc/ctl_format.h"

#include "platform/file_io.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace nc {
namespace {

std::string_view skipLeadingSpace(std::string_view text)
{
    std::size_t i = 0;
    // Space and tab through carriage return are the characters a C reader skips as white space.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    return text.substr(i);
}

std::string joinWith(char separator, auto begin, auto end)
{
    std::string out;
    std::size_t size = 0;
    // The reserve counts one byte per element beyond its length, which is enough for every
    // separator.
    for (auto it = begin; it != end; ++it) {
        size += it->size() + 1;
    }
    out.reserve(size);
    for (auto it = begin; it != end; ++it) {
        if (it != begin) {
            out.push_back(separator);
        }
        out.append(*it);
    }
    return out;
}

// A C reader takes one sign only: "--5" has no number.
bool startsUnsignedNumber(std::string_view text)
{
    // Checked after the sign is taken off, so only a digit, a leading point, or the start of inf
    // or nan may follow it.
    return !text.empty() && ((text.front() >= '0' && text.front() <= '9') || text.front() == '.'
                             || text.front() == 'i' || text.front() == 'I' || text.front() == 'n'
                             || text.front() == 'N');
}

}  // namespace

std::vector<std::string_view> SplitParts(std::string_view text, char separator, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    text = text.substr(0, text.find('\0'));
    std::size_t p = 0;
    while (p < text.size() && parts.size() < maxParts) {
        // A missing separator makes the part run to the end of the text; p then passes the end and
        // the loop stops.
        const std::size_t i = std::min(text.find(separator, p), text.size());
        parts.push_back(text.substr(p, i - p));
        p = i + 1;
    }
    return parts;
}

std::vector<std::string_view> SplitFields(std::string_view section)
{
    section = section.substr(0, section.find('\0'));
    if (section.empty()) {
        return {};
    }
    // Counting first fixes the field total: "a\x11" has one separator, SplitParts yields only "a",
    // and the resize adds the second, empty field.
    const auto separators = static_cast<std::size_t>(std::count(section.begin(), section.end(), kFieldSeparator));
    std::vector<std::string_view> fields = SplitParts(section, kFieldSeparator, separators + 1);
    fields.resize(separators + 1);  // the field after a trailing separator stays empty
    return fields;
}

std::optional<ControllerSections> SplitSections(std::string_view fileBytes)
{
    // Bytes after the seventh section's closing separator are never split or copied.
    const std::vector<std::string_view> parts = SplitParts(fileBytes, kSectionSeparator, kSectionCount);
    if (parts.size() < kSectionCount) {
        return std::nullopt;
    }
    ControllerSections sections;
    for (int i = 0; i < kSectionCount; ++i) {
        sections[static_cast<std::size_t>(i)] = std::string(parts[static_cast<std::size_t>(i)]);
    }
    return sections;
}

std::string JoinFields(const std::vector<std::string>& fields)
{
    return joinWith(kFieldSeparator, fields.begin(), fields.end());
}

std::string JoinSections(const ControllerSections& sections)
{
    return joinWith(kSectionSeparator, sections.begin(), sections.end());
}

float ReadFieldFloat(std::string_view field)
{
    field = skipLeadingSpace(field);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (!startsUnsignedNumber(field)) {
        return 0.0f;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars leaves the value untouched when out of range, so the exponent's sign in the text
    // decides: "1e-400" becomes 0 and "1e400" becomes infinity.
    if (ec == std::errc::result_out_of_range) {
        // Too small underflows to 0, too large overflows to infinity, as a C reader does.
        const std::string_view number(field.data(), static_cast<std::size_t>(ptr - field.data()));
        const bool tiny = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    // A double beyond the float range has no float value: it becomes infinity.
    if (value > std::numeric_limits<float>::max()) {
        value = std::numeric_limits<double>::infinity();
    }
    // The magnitude was read without its sign, so "-1e39" becomes infinity above and negative
    // infinity here.
    return static_cast<float>(negative ? -value : value);
}

long long ReadFieldInt(std::string_view field)
{
    field = skipLeadingSpace(field);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (!startsUnsignedNumber(field)) {
        return 0;
    }
    long long value = 0;
    // Integer from_chars takes no point or exponent, so a field starting ".5" or "inf" fails and
    // reads 0, while "12.7" reads 12.
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    if (ec != std::errc()) {
        return 0;
    }
    (void)ptr;
    return negative ? -value : value;
}

std::error_code ReadControllerFile(const std::filesystem::path& file, std::string& bytes)
{
    bytes.clear();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return ec;
    }
    if (size > kMaxControllerFileBytes) {
        return std::make_error_code(std::errc::file_too_large);
    }
    if (auto readError = platform::readFile(file, bytes)) {
        return readError;
    }
    // Checked again after reading because the file can grow between the size query and the read.
    if (bytes.size() > kMaxControllerFileBytes) {
        bytes.clear();
        return std::make_error_code(std::errc::file_too_large);
    }
    return {};
}

std::optional<ControllerSections> ReadControllerSections(const std::filesystem::path& file)
{
    std::string bytes;
    // Any failure, whether the file is missing, unreadable or too large, collapses to nullopt and
    // the error code is dropped.
    if (ReadControllerFile(file, bytes)) {
        return std::nullopt;
    }
    return SplitSections(bytes);
}

std::error_code WriteControllerFile(const std::filesystem::path& file, const ControllerSections& sections)
{
    return platform::writeFileAtomically(file, JoinSections(sections));
}

}  // namespace nc

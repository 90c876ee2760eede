/*
 * Implements the byte-level reading that the text transforms share. Reset binds a line and, only
 * when that line holds a GBK lead byte, marks each second byte in m_trail so that StartsCharacter
 * can reject a word match that begins inside a character. Callers step through the line with
 * NextTokenEnd, test each token end with EndsWithWordAt, and read the number that follows with
 * ParseNumber or NumberRun. Reset must come first for each line, and the bytes its view refers to
 * must stay valid while these calls run.
 */
#include "editor/transform/nc_line_scan.h"

#include "nc/byte_scan.h"
#include "nc/number_text.h"
#include "platform/gbk.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace editor {
namespace {

// Longer number runs than this are no coordinate; they are read through a heap copy.
constexpr std::size_t kShortNumber = 64;

}  // namespace

void CNcLineScan::Reset(std::string_view line)
{
    m_line = line;
    // A line with no lead byte skips the marking, and StartsCharacter then answers true without
    // reading m_trail, which may still hold an earlier line's marks.
    m_hasDoubleBytes = std::any_of(line.begin(), line.end(),
                                   [](char c) { return platform::isGbkLeadByte(static_cast<unsigned char>(c)); });
    if (!m_hasDoubleBytes) {
        return;
    }
    // The extra entry keeps StartsCharacter(size) in range. The ++i skips the second byte so it is
    // never taken as a lead byte itself, and a lead byte in the last position has no partner, so
    // it marks nothing.
    m_trail.assign(line.size() + 1, 0);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (platform::isGbkLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) {
            m_trail[++i] = 1;
        }
    }
}

bool CNcLineScan::IsNumberChar(char c) const { return nc::isNumberChar(c) || (m_decimalComma && c == ','); }

std::size_t CNcLineScan::NextTokenEnd(std::size_t p) const
{
    const std::size_t size = m_line.size();
    if (p >= size) {
        return size;
    }
    // Only one space is skipped: in "X  10" with p at 1, the returned token is the second space
    // alone, ending at 3.
    if (m_line[p] == ' ') {
        ++p;
    }
    if (p >= size) {
        return size;
    }
    if (IsNumberChar(m_line[p])) {
        while (p < size && IsNumberChar(m_line[p])) {
            ++p;
        }
        return p;
    }
    const bool doubleByte = platform::isGbkLeadByte(static_cast<unsigned char>(m_line[p])) && p + 1 < size;
    return p + (doubleByte ? 2 : 1);
}

bool CNcLineScan::EndsWithWordAt(std::string_view word, std::size_t p) const
{
    const std::size_t n = word.size();
    // p < n would put the word's start before the line, so "X" ending at 0 fails.
    if (n == 0 || p > m_line.size() || p < n) {
        return false;
    }
    return nc::endsWith(m_line.substr(0, p), word) && StartsCharacter(p - n);
}

std::string_view CNcLineScan::NumberRun(std::size_t p) const
{
    const std::size_t size = m_line.size();
    if (p < size && m_line[p] == ' ') {
        ++p;
    }
    std::size_t end = p;
    while (end < size && IsNumberChar(m_line[end])) {
        ++end;
    }
    return p >= size ? std::string_view() : m_line.substr(p, end - p);
}

std::optional<NcNumber> CNcLineScan::ParseNumber(std::size_t p) const
{
    const std::string_view run = NumberRun(p);
    if (run.empty()) {
        return std::nullopt;
    }
    // The view's pointer gives the number's end as an index into m_line, which covers the space
    // NumberRun may have skipped.
    const std::size_t end = static_cast<std::size_t>(run.data() - m_line.data()) + run.size();
    std::optional<float> value;
    // The run is parsed in place when there is no decimal comma or it holds no comma; otherwise
    // commas become points in a copy, on the stack up to kShortNumber bytes and on the heap
    // beyond.
    if (!m_decimalComma || run.find(',') == std::string_view::npos) {
        value = nc::ParseLeadingFloat(run);
    } else if (run.size() <= kShortNumber) {
        std::array<char, kShortNumber> copy{};
        std::replace_copy(run.begin(), run.end(), copy.begin(), ',', '.');
        value = nc::ParseLeadingFloat(std::string_view(copy.data(), run.size()));
    } else {
        try {
            std::string copy(run);
            std::replace(copy.begin(), copy.end(), ',', '.');
            value = nc::ParseLeadingFloat(copy);
        } catch (const std::bad_alloc&) {
            return std::nullopt;  // no copy, no number: the word stays as it is
        }
    }
    if (!value) {
        return std::nullopt;
    }
    return NcNumber{end, *value};
}

}  // namespace editor

/*
 * Finds a pattern in a GBK line. MatchesAt compares at one byte index: exactly with memcmp, or
 * without case by folding only ASCII lowercase to uppercase, while both bytes of a double-byte
 * pattern character must match exactly. m_StrSearch steps through character starts from the
 * beginning of the line and asks MatchesAt at each. Searching forward gives the first match at or
 * after position, and searching backward gives the last match at or before it.
 */
#include "editor/text/str_search.h"

#include "platform/gbk.h"

#include <algorithm>
#include <cstring>

namespace editor {
namespace {

// Folding subtracts this gap from the letters a to z only, so every other byte stays as it is.
constexpr unsigned char kCaseBit = 'a' - 'A';

constexpr unsigned char folded(unsigned char c) { return c >= 'a' && c <= 'z' ? c - kCaseBit : c; }

bool isLead(char c) { return platform::isGbkLeadByte(static_cast<unsigned char>(c)); }

// The byte after the character that starts at k.
std::size_t nextCharacter(std::string_view text, std::size_t k)
{
    // A lead byte in the text's last position counts as a one-byte character.
    return k + (isLead(text[k]) && k + 1 < text.size() ? 2 : 1);
}

}  // namespace

bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern, bool matchCase)
{
    const std::size_t m = pattern.size();
    // The pattern must fit into the bytes that remain from at onward.
    if (at > text.size() || text.size() - at < m) {
        return false;
    }
    const char* t = text.data() + at;
    if (matchCase) {
        return std::memcmp(t, pattern.data(), m) == 0;
    }
    for (std::size_t j = 0; j < m;) {
        // A lead byte that is the pattern's last byte is compared as a single byte.
        if (isLead(pattern[j]) && j + 1 < m) {
            // Both bytes of a double-byte character exactly.
            if (pattern[j] != t[j] || pattern[j + 1] != t[j + 1]) {
                return false;
            }
            j += 2;
            continue;
        }
        if (folded(static_cast<unsigned char>(pattern[j])) != folded(static_cast<unsigned char>(t[j]))) {
            return false;
        }
        ++j;
    }
    return true;
}

bool m_StrSearch(std::string_view text, std::string_view pattern, int& position, bool forward, bool matchCase)
{
    const std::size_t n = text.size();
    const std::size_t m = pattern.size();
    if (n == 0 || m == 0 || m > n || position < 0 || static_cast<std::size_t>(position) > n) {
        return false;
    }
    const std::size_t last = n - m;
    const auto from = static_cast<std::size_t>(position);
    // A forward search from past the last start fails, while a backward search is clamped to the
    // last start instead.
    if (forward && from > last) {
        return false;
    }
    // Characters are walked from the start of the line so that a match starts on one.
    const std::size_t end = forward ? last : std::min(from, last);
    bool found = false;
    std::size_t match = 0;
    for (std::size_t k = 0; k <= end; k = nextCharacter(text, k)) {
        // A backward search keeps replacing match, so the last match wins. For example, "abab"
        // with pattern "ab", searched backward from 3, gives end = min(3, 2) = 2 and matches at 0
        // and 2, so position becomes 2.
        if ((!forward || k >= from) && MatchesAt(text, k, pattern, matchCase)) {
            found = true;
            match = k;
            if (forward) {
                break;
            }
        }
    }
    if (found) {
        // When nothing is found, position is left as it was.
        position = static_cast<int>(match);
    }
    return found;
}

}  // namespace editor

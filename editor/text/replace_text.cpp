/*
 * Builds replaced copies of a line. ReplaceAllOccurrences moves through the text one character at
 * a time: one byte, or two for a GBK lead byte that has a byte after it. It tests each start with
 * MatchesAt. On a match it copies the unchanged bytes since the previous match, then the
 * replacement, and jumps past the match, so occurrences never overlap. The two ReplaceAllInText
 * forms only add up what it replaced, and ReplaceRange puts a replacement over one byte range.
 * Running out of memory gives nothing instead of an exception.
 */
#include "editor/text/replace_text.h"

#include "editor/text/str_search.h"

#include "platform/gbk.h"

#include <new>
#include <stdexcept>

namespace editor {

std::optional<std::string> ReplaceAllOccurrences(std::string_view text, std::string_view search,
                                                 std::string_view replacement, bool matchCase,
                                                 std::vector<int>& positions)
{
    positions.clear();
    // A search longer than the text cannot match, and ruling it out keeps last from wrapping below
    // zero.
    if (text.empty() || search.empty() || search.size() > text.size()) {
        return std::nullopt;
    }
    try {
        std::string out;
        std::size_t copied = 0;
        std::size_t k = 0;
        // This is the last start where search still fits: a 5-byte text and a 2-byte search give
        // starts 0 to 3.
        const std::size_t last = text.size() - search.size();
        while (k <= last) {
            if (MatchesAt(text, k, search, matchCase)) {
                // Memory is reserved only at the first match, so a text with no match allocates
                // nothing. Further matches may grow the buffer.
                if (out.empty()) {
                    out.reserve(text.size() + replacement.size());
                }
                out.append(text.substr(copied, k - copied));
                out.append(replacement);
                // Each position is an index into the original text, not into out.
                positions.push_back(static_cast<int>(k));
                // For example, "aaa" searched for "aa" matches at 0, then k becomes 2, which is
                // past last (1). The result is the replacement followed by "a", with one position
                // recorded.
                k += search.size();
                copied = k;
                continue;
            }
            // The trail byte of a double-byte character is skipped, so no match starts on it. A
            // lead byte in the final position moves k on by one byte.
            k += platform::isGbkLeadByte(static_cast<unsigned char>(text[k])) && k + 1 < text.size() ? 2 : 1;
        }
        if (positions.empty()) {
            return std::nullopt;
        }
        out.append(text.substr(copied));
        return out;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // After running out of memory the positions are cleared, so the count and the undo record
    // agree with the unchanged text.
    positions.clear();
    return std::nullopt;
}

namespace {

std::optional<std::string> replaceAll(std::string_view text, std::string_view search, std::string_view replacement,
                                      bool matchCase, int& count)
{
    std::vector<int> positions;
    std::optional<std::string> out = ReplaceAllOccurrences(text, search, replacement, matchCase, positions);
    // The count goes up by zero when nothing matched or memory ran out.
    count += static_cast<int>(positions.size());
    return out;
}

}  // namespace

std::optional<std::string> ReplaceAllInText(std::string_view text, std::string_view search,
                                            std::string_view replacement, int& count)
{
    return replaceAll(text, search, replacement, true, count);
}

std::optional<std::string> ReplaceAllInTextNoCase(std::string_view text, std::string_view search,
                                                  std::string_view replacement, int& count)
{
    return replaceAll(text, search, replacement, false, count);
}

std::optional<std::string> ReplaceRange(std::string_view text, int from, int to, std::string_view replacement)
{
    // When from equals to, the replacement is inserted without removing anything. For example,
    // "abcd" with 1, 3 and "X" gives "aXd".
    if (text.empty() || from < 0 || to < from || static_cast<std::size_t>(to) > text.size()) {
        return std::nullopt;
    }
    try {
        std::string out;
        out.reserve(text.size() - static_cast<std::size_t>(to - from) + replacement.size());
        out.append(text.substr(0, static_cast<std::size_t>(from)));
        out.append(replacement);
        out.append(text.substr(static_cast<std::size_t>(to)));
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace editor

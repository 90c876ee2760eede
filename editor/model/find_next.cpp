/*
 * Finds the next occurrence of a pattern line by line, keeping the position within the line
 * between calls in m_position. StartSearch fixes the start point and disarms the completion
 * message; wrapping round an end with search all arms it, and passesStart reports the first
 * position at or beyond the start, so the message is due once per wrap.
 */
#include "editor/model/find_next.h"

#include "editor/text/str_search.h"

namespace editor {

void CFindNext::StartSearch(int line, int column)
{
    m_startLine = line;
    m_startColumn = column;
    // The search resumes one past the caret's column; the caret column -1 gives position 0.
    m_position = column + 1;
    m_completed = true;
}

bool CFindNext::passesStart(int p, int line, const FindOptions& options)
{
    if (m_completed || !options.searchAll) {
        return false;
    }
    const bool passed = options.down ? line > m_startLine || (line == m_startLine && p >= m_startColumn)
                                     : line < m_startLine || (line == m_startLine && p <= m_startColumn);
    if (passed) {
        m_completed = true;
    }
    return passed;
}

CFindNext::Result CFindNext::Next(const CProgramText& text, int line, std::string_view pattern,
                                  const FindOptions& options)
{
    Result result;
    const int count = text.GetLineCount();
    if (count == 0 || line < 0 || line >= count || pattern.empty()) {
        return result;
    }
    auto lastByte = [&](int l) { return static_cast<int>(text.Line(l).size()) - 1; };
    // A search that finds nothing anywhere ends after one full pass.
    for (int moves = 0; moves <= count; ++moves) {
        int p = m_position;
        if (m_StrSearch(text.Line(line), pattern, p, options.down, options.matchCase)) {
            result.completed = passesStart(p, line, options) || result.completed;
            // The next call starts one beyond the match in the search direction, so the same match
            // is not found again.
            m_position = options.down ? p + 1 : p - 1;
            result.outcome = Outcome::Found;
            result.line = line;
            result.column = p - 1;
            return result;
        }
        if (options.down) {
            ++line;
            m_position = 0;
            if (line >= count) {
                if (!options.searchAll) {
                    result.outcome = Outcome::EndReached;
                    result.line = count - 1;
                    result.completed = true;
                    return result;
                }
                line = 0;
                m_completed = false;
            }
        } else {
            --line;
            if (line < 0) {
                if (!options.searchAll) {
                    result.outcome = Outcome::EndReached;
                    result.line = 0;
                    result.completed = true;
                    return result;
                }
                line = count - 1;
                m_completed = false;
            }
            // Upward, a line is searched from its last byte; an empty line gives -1.
            m_position = lastByte(line);
        }
        result.completed = passesStart(m_position, line, options) || result.completed;
    }
    result.outcome = Outcome::NotFound;
    result.line = line;
    return result;
}

}  // namespace editor

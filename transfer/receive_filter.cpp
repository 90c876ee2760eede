/*
 * Runs the receive filter as one pass per block, keeping its state across blocks: whether the
 * begin character was seen and whether the current line holds more than CR, LF and spaces. Kept
 * bytes go straight into the caller's buffer at committed plus pending. A line moves from pending
 * to committed only at its LF.
 */
#include "transfer/receive_filter.h"

#include <utility>

namespace transfer {

// With no begin character the filter starts as if it had been seen. Without blank-line deletion
// every line counts as having content, so each LF commits.
ReceiveFilter::ReceiveFilter(ReceiveRules rules)
    : m_rules(std::move(rules)), m_beginSeen(m_rules.beginChar == '\0'), m_lineHasContent(!m_rules.deleteBlankLines)
{
}

bool ReceiveFilter::deletes(char c) const
{
    // Searched like a C string, so a NUL byte counts as a member.
    return !m_rules.deleteSet.empty() && (c == '\0' || m_rules.deleteSet.find(c) != std::string::npos);
}

bool ReceiveFilter::filter(std::string_view block, char* buffer, ReceivedText& text)
{
    for (const char c : block) {
        // The end byte is appended to the pending part but never committed. When it is an LF,
        // lines rises while committed stays put.
        if (m_beginSeen && m_rules.endChar != '\0' && c == m_rules.endChar) {
            buffer[text.committed + text.pending++] = c;
            if (c == '\n') {
                ++text.lines;
            }
            return false;
        }
        if (c == m_rules.beginChar) {
            m_beginSeen = true;
        }
        if (!m_beginSeen || deletes(c)) {
            continue;
        }
        buffer[text.committed + text.pending++] = c;
        if (m_rules.deleteBlankLines && c != '\r' && c != '\n' && c != ' ') {
            m_lineHasContent = true;
        }
        // With blank-line deletion, "  \r\n" sets no content flag, so pending drops to 0 and the
        // next bytes overwrite those four.
        if (c == '\n') {
            if (m_lineHasContent) {
                text.committed += text.pending;
                ++text.lines;
                if (m_rules.deleteBlankLines) {
                    m_lineHasContent = false;
                }
            }
            text.pending = 0;
        }
    }
    return true;
}

}  // namespace transfer

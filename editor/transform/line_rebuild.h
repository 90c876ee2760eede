#pragma once

// The transforms' common loop and line builder (used by their source files only).

#include "editor/model/line_batch.h"
#include "editor/transform/nc_text_transform.h"

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace editor {

// A changed copy of one line, built from the pieces that stay and the texts that take
// the place of others, left to right.
class CLineRebuild {
public:
    CLineRebuild(std::string_view line, std::string& out) : m_line(line), m_out(out) { m_out.clear(); }

    // Puts text in place of bytes [from, to); refused when from lies before the end of
    // an earlier replacement.
    bool Replace(std::size_t from, std::size_t to, std::string_view text)
    {
        if (from < m_copied || to < from || to > m_line.size()) {
            return false;
        }
        if (!m_changed) {
            m_out.reserve(m_line.size() + text.size() + kSlack);
            m_changed = true;
        }
        m_out.append(m_line.substr(m_copied, from - m_copied));
        m_out.append(text);
        m_copied = to;
        return true;
    }
    std::size_t Copied() const { return m_copied; }
    // Appends the rest of the line; true when the result differs from the line.
    bool Finish()
    {
        if (!m_changed) {
            return false;
        }
        m_out.append(m_line.substr(m_copied));
        return m_out != m_line;
    }

private:
    static constexpr std::size_t kSlack = 16;  // room for a few more replacements
    std::string_view m_line;
    std::string& m_out;
    std::size_t m_copied = 0;
    bool m_changed = false;
};

template <class Build>
TextError CNcTextTransform::rewriteLines(Build&& build)
{
    CLineBatch batch(m_text);
    std::string out;
    const int count = m_text.GetLineCount();
    try {
        for (int i = 0; i < count; ++i) {
            if (build(i, m_text.Line(i), out) && batch.Put(i, out) != TextError::None) {
                return batch.Error();
            }
        }
    } catch (const std::bad_alloc&) {
        batch.Flush();  // the lines built before keep their new text
        return TextError::OutOfMemory;
    } catch (const std::length_error&) {
        batch.Flush();
        return TextError::OutOfMemory;
    }
    return batch.Flush();
}

}  // namespace editor

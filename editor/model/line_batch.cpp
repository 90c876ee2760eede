/*
 * Queues consecutive rewritten lines and hands them to CProgramText::ReplaceLines in runs of at
 * most 4096 lines, starting a new run once about 64 KiB is queued.
 */
#include "editor/model/line_batch.h"

#include <new>
#include <stdexcept>

namespace editor {
namespace {

// About one storage chunk of the program text, so a batch rebuilds one or two chunks.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr std::size_t kBatchLines = 4096;

}  // namespace

CLineBatch::CLineBatch(CProgramText& text) : m_text(text) {}

TextError CLineBatch::Put(int index, std::string& newText)
{
    if (m_error != TextError::None) {
        return m_error;
    }
    // A line that does not follow the last queued one, or a full run, flushes first; the queue
    // then starts anew at index.
    if (m_count > 0 && (index != m_first + static_cast<int>(m_count) || m_count >= kBatchLines || m_bytes >= kBatchBytes)) {
        if (Flush() != TextError::None) {
            return m_error;
        }
    }
    try {
        // Buffers are kept after a flush, so a new slot is made only when the queue outgrows all
        // earlier ones.
        if (m_count == m_lines.size()) {
            m_lines.emplace_back();
        }
    } catch (const std::bad_alloc&) {
        m_error = TextError::OutOfMemory;
        // Nothing queued has been written yet, so the failure starts at the first queued line.
        m_failedFrom = m_count == 0 ? index : m_first;
        return m_error;
    } catch (const std::length_error&) {
        m_error = TextError::OutOfMemory;
        m_failedFrom = m_count == 0 ? index : m_first;
        return m_error;
    }
    if (m_count == 0) {
        m_first = index;
        m_bytes = 0;
    }
    m_lines[m_count].swap(newText);
    m_bytes += m_lines[m_count].size();
    ++m_count;
    return TextError::None;
}

TextError CLineBatch::Flush()
{
    if (m_error != TextError::None || m_count == 0) {
        return m_error;
    }
    try {
        m_views.assign(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(m_count));
        m_error = m_text.ReplaceLines(m_first, static_cast<int>(m_count), m_views);
    } catch (const std::bad_alloc&) {
        m_error = TextError::OutOfMemory;
    }
    if (m_error != TextError::None) {
        m_failedFrom = m_first;
    }
    // The queue empties even after a failure; m_error then stops every later Put and Flush.
    m_count = 0;
    m_bytes = 0;
    return m_error;
}

}  // namespace editor

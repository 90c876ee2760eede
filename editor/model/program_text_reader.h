#pragma once

// The editor's text as a run reads it (the tool-path and cutting loads, sending the
// current window, the NC functions). A run reads a snapshot taken when it starts, on the
// thread that edits the text: the snapshot shares the text's chunks, which an edit never
// changes in place (it builds new ones), so the user may go on editing while a worker
// reads, and the worker sees the program as it was when the run began.

#include "editor/model/program_text.h"
#include "nc/program_lines.h"

#include <atomic>
#include <cstddef>
#include <string_view>

namespace editor {

class ProgramTextReader final : public nc::ProgramLines {
public:
    // Costs one copy of the chunk list, not of the bytes.
    explicit ProgramTextReader(const CProgramText& text) : m_snapshot(text) {}

    std::size_t Count() const override { return static_cast<std::size_t>(m_snapshot.GetLineCount()); }
    // A run reads the lines in order: each is found from where the one before was.
    std::string_view Line(std::size_t i) const override
    {
        std::size_t chunk = m_chunkHint.load(std::memory_order_relaxed);
        const std::string_view line = m_snapshot.Line(static_cast<int>(i), chunk);
        m_chunkHint.store(chunk, std::memory_order_relaxed);
        return line;
    }

private:
    const CProgramText m_snapshot;
    // Only a hint (any value gives the right line), atomic for readers on two threads.
    mutable std::atomic<std::size_t> m_chunkHint{0};
};

}  // namespace editor

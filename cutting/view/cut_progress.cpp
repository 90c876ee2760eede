/*
 * Splits the model's single position over all programs into a program and an item.
 * LocateProgramItem subtracts item counts in order; on entering a new program, setPosition gives
 * the bar that program's range and reports it before moving the bar.
 */
#include "cutting/view/cut_progress.h"

#include <utility>

namespace cutting {

// Example: counts {10, 5, 8} and overall 12 give program 1, item 2; 15 gives program 2, item 0; 30
// stays in program 2 at item 15. Empty counts give program 0 with the position unchanged.
ProgramItem LocateProgramItem(const std::vector<std::int64_t>& itemCounts, std::int64_t overall)
{
    ProgramItem at{0, overall};
    const int last = static_cast<int>(itemCounts.size()) - 1;
    // A position at a program's end is the next program's start.
    while (at.program < last && at.item >= itemCounts[static_cast<std::size_t>(at.program)]) {
        at.item -= itemCounts[static_cast<std::size_t>(at.program)];
        ++at.program;
    }
    return at;
}

CutProgress::CutProgress(std::vector<std::int64_t> itemCounts, int firstProgram,
                         std::unique_ptr<platform::IProgress> bar, std::function<void(int)> programBegins)
    : m_itemCounts(std::move(itemCounts)),
      m_program(firstProgram),
      m_bar(std::move(bar)),
      m_programBegins(std::move(programBegins))
{
}

void CutProgress::setPosition(std::int64_t overall)
{
    const ProgramItem at = LocateProgramItem(m_itemCounts, overall);
    if (at.program != m_program && at.program < static_cast<int>(m_itemCounts.size())) {
        m_program = at.program;
        if (m_bar != nullptr) {
            m_bar->setRange(m_itemCounts[static_cast<std::size_t>(at.program)]);
        }
        if (m_programBegins) {
            m_programBegins(at.program);
        }
    }
    if (m_bar != nullptr) {
        m_bar->setPosition(at.item);
    }
}

}  // namespace cutting

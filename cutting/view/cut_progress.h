#pragma once

// The cut's progress as the status bar shows it: the bar runs over the items of the
// program being cut, and the pane names that program. The model reports one position over
// all programs of the list; this turns it into the program and the item within it.
//
// Thread ownership: made on the UI thread before the cut's worker starts; the reports
// come from the worker. The bar's progress marshals to the UI thread itself; programBegins
// is called on the worker and hands its pane text over.

#include "platform/progress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cutting {

// The program an overall position falls in and the item within it: past the last
// program's end it stays in the last program.
struct ProgramItem {
    int program = 0;
    std::int64_t item = 0;
};
ProgramItem LocateProgramItem(const std::vector<std::int64_t>& itemCounts, std::int64_t overall);

class CutProgress final : public platform::IProgress {
public:
    // itemCounts: the list's item counts, in cutting order; firstProgram: the program the
    // view showed when it started the cut; bar: the status bar's progress (may be null).
    CutProgress(std::vector<std::int64_t> itemCounts, int firstProgram, std::unique_ptr<platform::IProgress> bar,
                std::function<void(int program)> programBegins);

    // The model's range is over all programs: the bar's is each program's own.
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t overall) override;
    bool cancelled() const override { return m_bar != nullptr && m_bar->cancelled(); }

private:
    std::vector<std::int64_t> m_itemCounts;
    int m_program;  // the worker's
    std::unique_ptr<platform::IProgress> m_bar;
    std::function<void(int)> m_programBegins;
};

}  // namespace cutting

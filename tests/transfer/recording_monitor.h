#pragma once

// An ITransferMonitor for tests: keeps every cell text in the order it was written and
// plays the echo edit as a string.

#include "transfer/transfer_monitor.h"

#include <mutex>
#include <string>
#include <vector>

namespace transfertest {

class RecordingMonitor final : public transfer::ITransferMonitor {
public:
    struct Cell {
        int row;
        int column;
        std::string text;
    };

    void setCellText(int row, int column, std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_cells.push_back({row, column, std::string(text)});
    }
    void repaintList() override {}
    void clearEcho() override
    {
        std::lock_guard lock(m_mutex);
        m_echo.clear();
    }
    void appendEcho(std::string_view programBytes) override
    {
        std::lock_guard lock(m_mutex);
        m_echo += programBytes;
    }
    void keepLastOfEcho(std::size_t characters) override
    {
        std::lock_guard lock(m_mutex);
        // Keeps only the tail. With an echo of 10 characters and characters 4, the first 6 are
        // erased; an echo no longer than characters is left as it is.
        if (m_echo.size() > characters) {
            m_echo.erase(0, m_echo.size() - characters);
        }
    }
    bool echoInUse() const override
    {
        std::lock_guard lock(m_mutex);
        return m_echoInUse;
    }
    void setEchoInUse(bool inUse) override
    {
        std::lock_guard lock(m_mutex);
        m_echoInUse = inUse;
    }

    // Texts written into one column, in order.
    std::vector<std::string> column(int column) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& cell : m_cells) {
            if (cell.column == column) {
                out.push_back(cell.text);
            }
        }
        return out;
    }
    // What the column shows now.
    std::string current(int column) const
    {
        // Takes no lock itself, because column() locks. A column that was never written gives an
        // empty string.
        const auto texts = this->column(column);
        return texts.empty() ? std::string() : texts.back();
    }
    std::string echo() const
    {
        std::lock_guard lock(m_mutex);
        return m_echo;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Cell> m_cells;
    std::string m_echo;
    bool m_echoInUse = false;
};

}  // namespace transfertest

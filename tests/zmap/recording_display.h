#pragma once

// Recorders for the engine's tests, showing nothing: RecordingDisplay takes what a
// kernel reports while it cuts, RecordingStockDisplay the events of a whole cut. Both
// may be called from the cut's worker while the test reads them.

#include "zmap/stock_display.h"

#include <mutex>
#include <string>
#include <vector>

namespace zmaptest {

// Counts calls by name, in order, under its own mutex.
class CallLog {
public:
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    int count(const std::string& call) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& c : m_calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

protected:
    void note(const char* call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.emplace_back(call);
    }

    mutable std::mutex m_mutex;

private:
    std::vector<std::string> m_calls;
};

class RecordingDisplay : public zmap::ICutRenderer, public CallLog {
public:
    struct Extent {
        float xa, xb, ya, yb;
    };

    void addChangedExtent(float xa, float xb, float ya, float yb) override
    {
        std::lock_guard lock(m_mutex);
        extents.push_back({xa, xb, ya, yb});
    }
    void requestFrame() override { note("requestFrame"); }
    void drawFrame(float, float, float) override { note("drawFrame"); }
    void lockGrid() override {}
    void unlockGrid() override {}

    std::vector<Extent> extents;
};

class RecordingStockDisplay : public zmap::IStockDisplay, public CallLog {
public:
    void cutStarted() override { note("cutStarted"); }
    void extentChanged(const zmap::StockExtent& extent) override
    {
        note("extentChanged");
        std::lock_guard lock(m_mutex);
        extents.push_back(extent);
    }
    void toolMoved(float, float, float) override { note("toolMoved"); }
    void toolChanged(const zmap::ToolShape& tool) override
    {
        note("toolChanged");
        std::lock_guard lock(m_mutex);
        toolKinds.push_back(tool.kind);
    }
    void programFinished(int) override { note("programFinished"); }
    void cutFinished(int code) override
    {
        note("cutFinished");
        std::lock_guard lock(m_mutex);
        finishCodes.push_back(code);
    }
    void prompted() override { note("prompted"); }

    std::vector<zmap::StockExtent> extents;
    std::vector<int> toolKinds;
    std::vector<int> finishCodes;
};

}  // namespace zmaptest

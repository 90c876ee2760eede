#pragma once

// A stock display for the engine's tests: records what the cutting model and the kernels
// ask of the drawing, in order, and shows nothing.

#include "zmap/stock_display.h"

#include <mutex>
#include <string>
#include <vector>

namespace zmaptest {

class RecordingDisplay : public zmap::NullStockDisplay {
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
    bool buildTiles() override
    {
        note("buildTiles");
        return tilesPossible;
    }
    void releaseTiles() override { note("releaseTiles"); }
    void compileStockList() override { note("compileStockList"); }
    void invalidate() override { note("invalidate"); }
    bool createToolSolids(const zmap::ToolShape& tool) override
    {
        std::lock_guard lock(m_mutex);
        toolKinds.push_back(tool.kind);
        return true;
    }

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

    bool tilesPossible = true;
    std::vector<Extent> extents;
    std::vector<int> toolKinds;

private:
    void note(const char* call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.emplace_back(call);
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

}  // namespace zmaptest

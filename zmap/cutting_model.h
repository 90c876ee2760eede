#pragma once

#include "platform/progress.h"
#include "platform/user_prompt.h"
#include "simulate/unit_circle_table.h"
#include "tools/tool_record.h"
#include "zmap/cut_kernel.h"
#include "zmap/grid_memory.h"
#include "zmap/pacing_clock.h"
#include "zmap/program_entry.h"
#include "zmap/row_allocator.h"
#include "zmap/stock_display.h"
#include "zmap/stock_grid.h"
#include "zmap/tool_footprint.h"
#include "zmap/tool_shape.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QLTriangles;

namespace zmap {

// What a cut is prepared with: the programs to cut, the document's tool list and the
// cutting settings. The lists are the caller's and must outlive the cut; the band arrays
// are copied.
struct CutSettings {
    const std::vector<ProgramEntry>* programs = nullptr;
    const std::vector<tools::ToolRecord>* toolList = nullptr;
    int refreshInterval = 1000;
    float cuttingTolerance = 0.0f;
    float modelTolerance = 0.0f;
    bool analyticStamps = false;
    std::vector<tools::Colour> levelColours;
    std::vector<float> levelValues;
};

// Items between two redraws, kept within 1..kUnpacedRefreshInterval.
int clampRefreshInterval(int items);

// The larger of runningMax and the radius by which the tool reaches beyond its path.
float ToolReachRadius(const tools::ToolRecord& tool, float runningMax);

// RGB 0..1 of a colour word (red in the low byte).
std::array<float, 3> colourToRgb(tools::Colour colour);

// The engine object of the cutting simulation: the stock grid, the programs and tools
// to cut it with, the tool footprint and the run. The run reports through its progress
// and is cancelled through it; what changes goes out as events to the display;
// questions and messages through the prompt.
class CCuttingModel : public CStockGrid {
public:
    CCuttingModel(IStockDisplay& display, platform::IUserPrompt& prompt, float lengthEpsilon);

    // Where grid rows come from (tests put a failing allocator here).
    void SetRowAllocator(IRowAllocator& allocator) { m_allocator = &allocator; }
    // Where the memory the system can give is learnt (tests give their own figure).
    void SetAvailableMemory(AvailableMemory available) { m_availableMemory = std::move(available); }

    void SetBlankBox(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin);

    // Checks the first program's tool, sizes the grid over all programs (asking when it
    // would take too much memory) and builds it. False when the cut must not start.
    bool PrepareCut(const CutSettings& settings);
    // The cut box, its side bands and the cell size a preparation settles on.
    struct GridPlan {
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        std::uint8_t marginMinX = 0, marginMaxX = 0, marginMaxY = 0, marginMinY = 0;
        float cellSize = 0;
    };
    // The cut box and side bands over all programs at cellSize, the memory checked (the
    // user may take a coarser cell). Nothing of the grid is written: nullopt when the cut
    // must not start.
    std::optional<GridPlan> PlanGrid(float cellSize);
    // 4 cells + the largest reach of any tool the programs can use.
    float MaxToolReach() const { return MaxToolReach(m_CellSize); }
    float MaxToolReach(float cellSize) const;
    // The tool kind 0..4, or -1 after the tool's error message.
    int ValidateTool(const tools::ToolRecord& tool);
    // Footprint for the current tool at the current cell size; tells the display.
    bool BuildToolStamp();
    // False, after the memory message, when the current tool's footprint at the current
    // cell size would not fit its limit.
    bool CheckFootprintMemory();

    // The allowance bands. The UI thread reads them while it paints, without the grid lock:
    // call it on the UI thread, or with the bands it holds already (then it writes nothing).
    void LoadLevelColours(const std::vector<tools::Colour>& colours, const std::vector<float>& values);
    void FreeLevelColours();

    const simulate::UnitCircleTable& unitCircle() const { return m_unitCircle; }
    const ToolFootprint& footprint() const { return m_footprint; }
    const tools::ToolRecord& currentTool() const { return m_currentTool; }
    int refreshInterval() const { return m_refreshInterval.load(std::memory_order_relaxed); }
    float modelTolerance() const { return m_modelTolerance; }
    int levelCount() const { return static_cast<int>(m_levelColours.size()); }
    const std::vector<std::array<float, 3>>& levelColours() const { return m_levelColours; }
    const std::vector<float>& levelValues() const { return m_levelValues; }
    // The run: the body of the cut's one worker thread. It reports the items done over
    // all programs to the progress and stops within one move once the progress is
    // cancelled. SetRefreshInterval may be called from any thread while it runs.
    void Cut(platform::IProgress& progress);
    // The run's CutCode.
    int CutAllPrograms();
    bool LoadProgram(int index);
    int RunKernels();
    // The kind to go on with after the tool change at the current item, or -1.
    int ChangeTool(int kindInUse);
    // Replaces the grid by one at the current cell size, interpolated from the old one at
    // oldCellSize (grid, counts and cell size change together under the grid lock). Every new row is made before any old one is given up, so on failure the
    // old grid stays as it was.
    bool ResampleGrid(float oldCellSize);
    void SetRefreshInterval(int items);
    // Where the cut stands between runs: the item and the program the next start cuts
    // from. While a run goes on, its progress says how far it is.
    unsigned GetCurrentItem() const { return m_currentItem.load(std::memory_order_relaxed); }
    int GetProgress() const { return m_programIndex.load(std::memory_order_relaxed); }
    bool IsRunning() const { return m_running.load(std::memory_order_relaxed); }
    // Back to the state before PrepareCut: no grid, nothing cut. Refused while a cut runs.
    void Reset();

    // The allowance map: on, with a complete level table, the part rasterised onto the
    // grid's nodes replaces the part heights (none when the rasteriser fails, which tells
    // the user); on with no table does nothing; off frees them. Whether part heights exist.
    // UI thread, while no cut runs.
    bool BuildAllowanceMap(bool on, QLTriangles* part);

    // The time source of the kernels' display pacing (tests use a fake one).
    void SetPacingClock(IPacingClock& clock) { m_clock = &clock; }
    // Time spent resampling grids since construction (for throughput figures).
    std::chrono::nanoseconds resampleTime() const { return m_resampleTime; }

private:
    bool SameLevels(const std::vector<tools::Colour>& colours, const std::vector<float>& values,
                    std::size_t count) const;
    bool AllocateGrid();
    // False, after the refusal naming both figures, when a grid of the box at cellSize is
    // more than the system can give.
    bool GridFits(float width, float height, float cellSize);
    // The source line of the programs' move that lies farthest out; -1 without moves.
    int farthestProgramLine() const;
    // Makes tool the current one: footprint, cell size and, when the cell size changes,
    // the resampled grid. Nothing changes when it fails. kDeclined: the user ended it.
    enum class ToolSwitch { kDone, kFailed, kDeclined };
    ToolSwitch SwitchTool(const tools::ToolRecord& tool);
    // Resamples the grid from oldCell to newCell and takes newCell as the cell size.
    bool ResampleTo(float oldCell, float newCell);
    // Whether a later program or a later item of this one may change the tool.
    bool toolChangeFollows() const;
    void LoadPath(const ProgramEntry& entry);
    KernelSetup MakeKernelSetup();
    std::unique_ptr<CCutKernel> MakeKernel(int kind);
    const ProgramEntry& program(int index) const { return (*m_programs)[static_cast<std::size_t>(index)]; }
    int programCount() const { return m_programs ? static_cast<int>(m_programs->size()) : 0; }
    void showError(std::string_view text);
    int ask(std::string_view text, platform::MessageIcon icon, std::span<const std::string> buttons, int defaultButton);
    // Items of all programs, and those before the current item (for the progress).
    std::int64_t totalItems() const;
    std::int64_t itemsDone(unsigned itemInProgram) const;

    IStockDisplay& m_display;
    platform::IUserPrompt& m_prompt;
    IRowAllocator* m_allocator;
    AvailableMemory m_availableMemory;

    const std::vector<ProgramEntry>* m_programs = nullptr;
    const std::vector<tools::ToolRecord>* m_toolList = nullptr;
    tools::ToolRecord m_currentTool;
    ToolShape m_currentShape;
    ToolFootprint m_footprint;
    simulate::UnitCircleTable m_unitCircle;
    float m_pi;
    float m_modelTolerance = 0.0f;
    bool m_analyticStamps = false;
    std::vector<std::array<float, 3>> m_levelColours;
    std::vector<float> m_levelValues;

    std::atomic<int> m_refreshInterval{1000};
    std::atomic<unsigned> m_currentItem{0};
    std::atomic<int> m_programIndex{0};
    std::atomic<bool> m_running{false};
    // The running cut's progress; the worker's own.
    platform::IProgress* m_progress = nullptr;
    ICutRenderer* m_bridge = nullptr;

    nc::PathRecordsView m_path;
    IPacingClock* m_clock = nullptr;
    std::chrono::nanoseconds m_resampleTime{0};
    // During a cut with a tool change still to come, the block of the grid the last change
    // resampled from: the next change's grid is made in it (when it has room) instead of in
    // fresh memory.
    RowBlock m_spareRows;
    // The kernel that cuts now; other threads reach it only under the mutex.
    mutable std::mutex m_kernelMutex;
    CCutKernel* m_runningKernel = nullptr;
};

}  // namespace zmap

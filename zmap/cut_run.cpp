// The cut run of the cutting model: programs in order, one kernel per stretch between
// tool changes, tool changes from the tool list with the grid resampled to the new
// tool's cell size, stop and continue.

#include "zmap/cutting_model.h"

#include "zmap/ball_cut_kernel.h"
#include "zmap/bull_nose_cut_kernel.h"
#include "zmap/chamfer_cut_kernel.h"
#include "zmap/cut_event_bridge.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/grid_memory.h"
#include "zmap/grid_resample.h"
#include "zmap/taper_cut_kernel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zmap {

namespace {

// Shown by showError when a footprint or grid cannot be had in memory.
constexpr std::string_view kOutOfMemory = "内存不足或分配错误";

}  // namespace

// Sets the path whose items m_currentItem counts through.
void CCuttingModel::LoadPath(const ProgramEntry& entry)
{
    m_path = entry.m_Records;
}

// Runs or resumes the cut from m_programIndex and m_currentItem. The bridge callback reports
// progress from the running kernel's item. m_bridge and m_progress are set only for the length of
// the run, which is when MakeKernelSetup hands them to kernels. m_running makes Reset do nothing
// meanwhile.
void CCuttingModel::Cut(platform::IProgress& progress)
{
    // After Reset the cell size is 0, so Cut returns here.
    if (!hasGrid() || !(m_CellSize > 0.0f)) {
        return;
    }
    const int index = m_programIndex.load();
    if (programCount() == 0 || index >= programCount() || m_currentItem.load() >= m_path.items.size()) {
        return;  // a finished run is not repeated until the model is reset
    }
    CutEventBridge bridge(gridMutex(), m_display, [this] {
        if (m_progress != nullptr && m_runningKernel != nullptr) {
            m_progress->setPosition(itemsDone(m_runningKernel->GetCurrentItem()));
        }
    });
    m_bridge = &bridge;
    m_progress = &progress;
    m_running.store(true);
    m_display.cutStarted();
    progress.setRange(totalItems());
    progress.setPosition(itemsDone(m_currentItem.load()));
    const int code = CutAllPrograms();
    m_spareRows = RowBlock();  // no grid is made before the next cut
    bridge.flush();
    progress.setPosition(itemsDone(m_currentItem.load()));
    m_progress = nullptr;
    m_bridge = nullptr;
    m_running.store(false);
    // The drawing rebuilds its stock on its own thread once it sees this.
    m_display.cutFinished(code);
}

// Resumes at m_programIndex. Program 0 is not reloaded, and neither is any program resumed partway
// (m_currentItem not 0). A program that fails to load is skipped unless it is the last. Any code
// other than end of path is returned, and so is the end of the last program; otherwise the next
// program starts at item 0.
int CCuttingModel::CutAllPrograms()
{
    const int count = programCount();
    for (int index = m_programIndex.load(); index < count; index = m_programIndex.load()) {
        if (index > 0 && m_currentItem.load() == 0 && !LoadProgram(index)) {
            if (index + 1 >= count) {
                return kCutFailed;  // the last program could not be loaded
            }
            m_programIndex.store(index + 1);
            continue;
        }
        const int code = RunKernels();
        if (code == kCutEndOfPath) {
            m_display.programFinished(index);
        }
        if (code != kCutEndOfPath || index + 1 >= count) {
            return code;
        }
        m_currentItem.store(0);
        m_programIndex.store(index + 1);
    }
    return kCutEndOfPath;
}

// m_currentItem is reset and the path is loaded even when loading then fails. An empty path, a
// tool that ValidateTool rejects, or a switch that is declined or fails all give false.
bool CCuttingModel::LoadProgram(int index)
{
    m_currentItem.store(0);
    const ProgramEntry& entry = program(index);
    LoadPath(entry);
    if (entry.m_Records.items.empty()) {
        return false;
    }
    if (ValidateTool(entry.m_Tool) < 0) {
        return false;
    }
    return SwitchTool(entry.m_Tool) == ToolSwitch::kDone;
}

// Checks the footprint size, builds the footprint, and resamples the grid only when newCell then
// differs from the old cell by more than 0.001. The tool, shape and footprint are replaced only
// after every earlier step has passed. The cell size and half footprint are set under the grid
// lock.
CCuttingModel::ToolSwitch CCuttingModel::SwitchTool(const tools::ToolRecord& tool)
{
    const ToolShape shape = toolShapeFromRecord(tool);
    const float oldCell = m_CellSize;
    float newCell = oldCell;
    // The size check uses the current cell, before any footprint memory is taken.
    if (footprintBytes(footprintSteps(shape.footprintDiameter(), newCell)) > kFootprintByteLimit) {
        showError(kOutOfMemory);
        return ToolSwitch::kFailed;
    }
    ToolFootprint footprint;
    if (!buildToolFootprint(shape, newCell, footprint)) {
        return ToolSwitch::kFailed;
    }
    if (std::fabs(oldCell - newCell) > 0.001f) {
        if (m_Heights.empty() || !(newCell > 0.0f)) {
            return ToolSwitch::kFailed;
        }
        // A finer grid may pass the memory limit that the cut was prepared under: ask as
        // the preparation does, before anything is allocated.
        const StampedGrid grid{m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, oldCell, shape.footprintDiameter(),
                               kCutGridBytesPerCell};
        const GridMemoryEstimate estimate = estimateGridMemory(grid);
        if (estimate.overLimit()) {
            const int answer = ask(gridMemoryQuestion(newCell, estimate), platform::MessageIcon::Question,
                                   gridMemoryButtons(), kEndOperationAnswer);
            // Changing the tolerance takes the proposed cell and rebuilds the footprint for it.
            // Keeping it goes on with newCell. Any other answer declines.
            if (answer == kChangeToleranceAnswer) {
                newCell = estimate.proposedTolerance;
                if (!buildToolFootprint(shape, newCell, footprint)) {
                    return ToolSwitch::kFailed;
                }
            } else if (answer != kKeepToleranceAnswer) {
                return ToolSwitch::kDeclined;
            }
        }
        // If resampling fails, the old tool, footprint and cell size stay.
        if (!ResampleTo(oldCell, newCell)) {
            return ToolSwitch::kFailed;
        }
    }
    m_currentTool = tool;
    m_currentShape = shape;
    m_footprint = std::move(footprint);
    {
        std::unique_lock lock(gridMutex());  // readers take these with the grid
        m_CellSize = newCell;
        m_HalfFootprint = m_footprint.h;
    }
    m_display.toolChanged(shape);
    return ToolSwitch::kDone;
}

// Resamples from oldCellSize to the cell size already stored.
bool CCuttingModel::ResampleGrid(float oldCellSize)
{
    return ResampleTo(oldCellSize, m_CellSize);
}

// First tries to resample in place under the grid lock. If that fails, it builds a new grid
// outside the lock, handing over the spare rows, and swaps the new grid in under the lock. On
// failure the error is shown and the grid and cell size stay as they were. The time spent is added
// to m_resampleTime either way.
bool CCuttingModel::ResampleTo(float oldCell, float newCell)
{
    if (m_Heights.empty() || !GridFits(m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, newCell)) {
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    HeightRows resampled;
    const GridBox box{m_GridMinX, m_GridMaxX, m_GridMinY, m_GridMaxY};
    {
        // Rewritten where it lies, the grid is nobody else's meanwhile.
        std::unique_lock lock(gridMutex());
        if (resampleHeightsInPlace(m_Heights, oldCell, box, newCell)) {
            m_Cols = m_Heights.columnCount();
            m_Rows = m_Heights.rowCount();
            m_CellSize = newCell;
            m_resampleTime += std::chrono::steady_clock::now() - started;
            return true;
        }
    }
    const bool done =
        resampleHeights(m_Heights, oldCell, box, newCell, *m_allocator, resampled, std::move(m_spareRows));
    if (done) {
        std::unique_lock lock(gridMutex());
        std::swap(m_Heights, resampled);
        m_Cols = m_Heights.columnCount();
        m_Rows = m_Heights.rowCount();
        m_CellSize = newCell;
    }
    m_resampleTime += std::chrono::steady_clock::now() - started;
    if (!done) {
        showError(kOutOfMemory);
    }
    // After the swap, resampled holds the old rows. They are kept as spare only while a cut runs
    // and another tool change lies ahead.
    if (m_running.load() && toolChangeFollows()) {
        m_spareRows = resampled.takeBlock();  // the old rows, kept for the next tool change
    }
    return done;  // the old rows go with `resampled` (or into the spare), outside the lock
}

// True when another program follows. Otherwise it looks for a tool change among the items after
// the current one: at item 5 of 10 it scans items 6 to 9. The min keeps the start within the path.
bool CCuttingModel::toolChangeFollows() const
{
    if (m_programIndex.load() + 1 < programCount()) {
        return true;
    }
    const auto after = std::min<std::size_t>(m_currentItem.load() + 1u, m_path.items.size());
    return std::any_of(m_path.items.begin() + static_cast<std::ptrdiff_t>(after), m_path.items.end(),
                       [](const nc::PathItem& item) { return item.kind == nc::kItemToolChange; });
}

// Needs the current item to be a tool change with a non-negative number. The first tool whose
// parsed number matches is used. Returns the new tool's kind, kindInUse when the run goes on with
// the current tool, or -1 to end the run.
int CCuttingModel::ChangeTool(int kindInUse)
{
    const unsigned item = m_currentItem.load();
    if (item >= m_path.items.size() || m_path.items[item].kind != nc::kItemToolChange || m_path.items[item].index < 0) {
        return -1;
    }
    const std::int32_t number = m_path.items[item].index;
    const tools::ToolRecord* found = nullptr;
    if (m_toolList) {
        for (const tools::ToolRecord& record : *m_toolList) {
            if (parseToolNumber(record.number) == number) {
                found = &record;
                break;
            }
        }
    }
    if (!found) {
        static const std::string kButtons[] = {"是", "结束操作"};
        const std::string text = "刀具列表中没有定义\"" + std::to_string(number) + "\"号刀具,换刀失败!你是否要使用当前刀具继续操作?";
        // An answer of 0 goes on past the tool change with the current tool. Any other answer ends
        // the run with the item still on the tool change.
        if (ask(text, platform::MessageIcon::Error, kButtons, 1) != 0) {
            return -1;
        }
        m_currentItem.store(item + 1);
        return kindInUse;
    }
    const tools::ToolRecord tool = *found;  // the list is the document's; keep our own copy
    const int kind = ValidateTool(tool);
    if (kind < 0) {
        return -1;
    }
    switch (SwitchTool(tool)) {
    case ToolSwitch::kDone:
        m_currentItem.store(item + 1);
        return kind;
    case ToolSwitch::kDeclined:
        return -1;  // the next start meets the tool change again
    case ToolSwitch::kFailed:
        break;
    }
    // Footprint or grid could not be had: the old tool and grid stay, the run ends just
    // after the tool change.
    m_currentItem.store(item + 1);
    return -1;
}

// Built fresh for each kernel, so after a tool change it carries the resampled rows, the new cell
// size and the item to start from. The unit circle and footprint are passed as pointers to the
// model's own members.
KernelSetup CCuttingModel::MakeKernelSetup()
{
    KernelSetup setup;
    setup.unitCircle = &m_unitCircle;
    setup.footprint = &m_footprint;
    setup.path = m_path;
    setup.blankMaxX = m_BlankMaxX;
    setup.blankMinX = m_BlankMinX;
    setup.blankMaxY = m_BlankMaxY;
    setup.blankMinY = m_BlankMinY;
    setup.blankTop = m_BlankMaxZ;
    setup.blankBottom = m_BlankMinZ;
    setup.cutMaxX = m_GridMaxX;
    setup.cutMinX = m_GridMinX;
    setup.cutMaxY = m_GridMaxY;
    setup.cutMinY = m_GridMinY;
    setup.columns = m_Cols;
    setup.rows = m_Rows;
    setup.grid = m_Heights.rows();
    setup.cellSize = m_CellSize;
    setup.analyticStamps = m_analyticStamps;
    setup.rampZOffset = m_modelTolerance;
    setup.batchSize = m_refreshInterval.load();
    setup.startItem = m_currentItem.load();
    setup.renderer = m_bridge;
    setup.clock = m_clock;
    setup.progress = m_progress;
    return setup;
}

// An unknown kind gives null, which RunKernels reports as a failure.
std::unique_ptr<CCutKernel> CCuttingModel::MakeKernel(int kind)
{
    switch (kind) {
    case kFlatTool: return std::make_unique<CFlatCutKernel>();
    case kBallTool: return std::make_unique<CBallCutKernel>();
    case kBullNoseTool: return std::make_unique<CBullNoseCutKernel>();
    case kTaperTool: return std::make_unique<CTaperCutKernel>();
    case kChamferTool: return std::make_unique<CChamferCutKernel>();
    default: return nullptr;
    }
}

// Runs one kernel per stretch between tool changes, each starting at m_currentItem. The kernel
// pointer is published and cleared under m_kernelMutex, and the item is stored back before the
// pointer is cleared. A tool change goes on with the new kind. Failure, stop or end of path is
// returned, and any other code counts as failure.
int CCuttingModel::RunKernels()
{
    int kind = m_currentShape.kind;
    while (m_currentItem.load() < m_path.items.size()) {
        // A cancel seen before the next kernel stops the run with the item where the last kernel
        // left it.
        if (m_progress != nullptr && m_progress->cancelled()) {
            return kCutStopped;
        }
        std::unique_ptr<CCutKernel> kernel = MakeKernel(kind);
        if (!kernel) {
            return kCutFailed;
        }
        kernel->Setup(MakeKernelSetup());
        {
            std::lock_guard lock(m_kernelMutex);
            m_runningKernel = kernel.get();
        }
        const int code = kernel->BeginCut();
        // The through-cut flag is set once, under the grid lock.
        if (kernel->cutThroughBottom() && m_HasThroughCut == 0) {
            std::unique_lock lock(gridMutex());
            m_HasThroughCut = 1;
        }
        {
            std::lock_guard lock(m_kernelMutex);
            m_currentItem.store(kernel->GetCurrentItem());
            m_runningKernel = nullptr;
        }
        kernel.reset();
        if (code == kCutFailed || code == kCutStopped || code == kCutEndOfPath) {
            return code;
        }
        if (code != kCutToolChange) {
            return kCutFailed;
        }
        kind = ChangeTool(kind);
        if (kind < 0) {
            return kCutFailed;
        }
    }
    return kCutEndOfPath;
}

// The clamped value reaches later kernels through batchSize. It reaches the running kernel under
// m_kernelMutex, which RunKernels also holds while it clears the pointer, so the kernel is still
// alive here.
void CCuttingModel::SetRefreshInterval(int items)
{
    const int interval = clampRefreshInterval(items);
    m_refreshInterval.store(interval);
    std::lock_guard lock(m_kernelMutex);
    if (m_runningKernel) {
        m_runningKernel->SetRefreshInterval(interval);
    }
}

// Does nothing while a cut runs. Moves back to the first program and item and empties the grid
// under its lock. With the cell size at 0, a later Cut returns at once.
void CCuttingModel::Reset()
{
    if (m_running.load()) {
        return;
    }
    m_currentItem.store(0);
    m_programIndex.store(0);
    {
        std::unique_lock lock(gridMutex());
        m_HasThroughCut = 0;
        m_CellSize = 0.0f;
        m_Heights.clear();
        m_PartHeights.clear();
        m_Cols = 0;
        m_Rows = 0;
    }
    m_footprint.clear();
    m_spareRows = RowBlock();
    FreeLevelColours();
}

}  // namespace zmap

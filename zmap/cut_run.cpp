// The cut run of the cutting model: programs in order, one kernel per stretch between
// tool changes, tool changes from the tool list with the grid resampled to the new
// tool's cell size, stop and continue.

#include "zmap/cutting_model.h"

#include "zmap/flat_cut_kernel.h"
#include "zmap/grid_memory.h"
#include "zmap/grid_resample.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zmap {

namespace {

constexpr std::string_view kOutOfMemory = "内存不足或分配错误";

}  // namespace

void CCuttingModel::LoadPath(const ProgramEntry& entry)
{
    m_path = entry.m_Records;
}

int CCuttingModel::GetLodStep()
{
    const float product = m_Zoom * m_CellSize;
    int step = 1;
    if (product > 0.0f) {
        const float quotient = 2.0f / product;
        step = quotient < 2.0e9f ? std::max(static_cast<int>(quotient), 1) : 2000000000;
    }
    m_LodStep = step;
    m_LodCols = (m_Cols + step - 1) / step;
    m_LodRows = (m_Rows + step - 1) / step;
    return step;
}

void CCuttingModel::Cut(bool showBlank, bool showCutStock, bool showPart)
{
    if (!hasGrid()) {
        return;
    }
    m_sectionActive = false;
    m_buildTotal = 0;
    const int index = m_programIndex.load();
    if (programCount() == 0 || index >= programCount() || m_currentItem.load() >= m_path.items.size()) {
        return;  // a finished run is not repeated until the model is reset
    }
    if (m_display.hasCullBlocks()) {
        m_display.render(m_spaceSaving ? 1 : 0, false, true, false);
    } else {
        m_display.render(-1, true, false, false);
    }
    m_showBlank = showBlank;
    m_showCutStock = showCutStock;
    m_showPart = showPart;

    m_Zoom = m_display.zoom();
    m_Drawing = 0;
    m_DrawnCellCount = 0;
    if (!(m_CellSize > 0.0f) || !(m_Zoom > 0.0f)) {
        return;
    }
    {
        GridLock lock(m_display);
        GetLodStep();
    }
    const ViewSnapshot view = m_display.viewSnapshot();
    m_ViewWidth = view.width;
    m_ViewHeight = view.height;
    m_ViewDepth = view.depth - 10.0;
    m_ModelView = view.modelView;
    m_display.freeCullBlocks();
    if (!m_display.buildTiles()) {
        return;
    }
    m_stopRequested.store(false);
    m_running.store(true);
    CutAllPrograms();
    m_running.store(false);
    if (m_spaceSaving) {
        m_buildTotal = m_HasThroughCut ? 2 * (m_Cols + (m_Cols + 1) * m_Rows) : (m_Cols + 2) * m_Rows + 2 * m_Cols;
    }
    m_display.releaseTiles();
    m_display.buildCullBlocks();
    if (!m_spaceSaving) {
        m_display.compileStockList();
    }
    m_display.invalidate();
}

void CCuttingModel::CutAllPrograms()
{
    const int count = programCount();
    for (int index = m_programIndex.load(); index < count; index = m_programIndex.load()) {
        if (index > 0 && m_currentItem.load() == 0 && !LoadProgram(index)) {
            if (index + 1 >= count) {
                return;  // the last program could not be loaded
            }
            m_programIndex.store(index + 1);
            continue;
        }
        if (RunKernels() != kCutEndOfPath || index + 1 >= count) {
            return;
        }
        m_currentItem.store(0);
        m_programIndex.store(index + 1);
    }
}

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
    m_Drawing = 0;
    return SwitchTool(entry.m_Tool) == ToolSwitch::kDone;
}

CCuttingModel::ToolSwitch CCuttingModel::SwitchTool(const tools::ToolRecord& tool)
{
    const ToolShape shape = toolShapeFromRecord(tool);
    const float oldCell = m_CellSize;
    float newCell = oldCell;
    if (footprintBytes(footprintSteps(shape.footprintDiameter(), newCell)) > kFootprintByteLimit) {
        showError(kOutOfMemory);
        return ToolSwitch::kFailed;
    }
    ToolFootprint footprint;
    if (!m_display.createToolSolids(shape) || !buildToolFootprint(shape, newCell, footprint)) {
        return ToolSwitch::kFailed;
    }
    if (std::fabs(oldCell - newCell) > 0.001f) {
        if (m_Heights.empty() || !(newCell > 0.0f)) {
            return ToolSwitch::kFailed;
        }
        // A finer grid may pass the memory limit that the cut was prepared under: ask as
        // the preparation does, before anything is allocated.
        const GridMemoryEstimate estimate =
            estimateGridMemory(m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, newCell);
        if (estimate.overLimit()) {
            static const std::string kButtons[] = {"修改并执行", "不修改并执行", "结束操作"};
            const int answer = m_prompt.choose(gridMemoryQuestion(newCell, estimate), platform::MessageIcon::Question,
                                               kButtons, 2);
            if (answer == 0) {
                newCell = estimate.proposedTolerance;
                if (!buildToolFootprint(shape, newCell, footprint)) {
                    return ToolSwitch::kFailed;
                }
            } else if (answer != 1) {
                return ToolSwitch::kDeclined;
            }
        }
        if (!ResampleTo(oldCell, newCell)) {
            return ToolSwitch::kFailed;
        }
    }
    m_currentTool = tool;
    m_currentShape = shape;
    m_footprint = std::move(footprint);
    GridLock lock(m_display);  // the drawing reads these with the grid
    m_CellSize = newCell;
    m_HalfFootprint = m_footprint.h;
    m_ShowShank = shape.shank.defined ? 1 : 0;
    m_ShowHolder = shape.holder.defined ? 1 : 0;
    m_ToolLength = shape.length();
    m_ToolAndShankLength = shape.length() + (shape.shank.defined ? shape.shank.dims[3] : 0.0f);
    GetLodStep();
    return ToolSwitch::kDone;
}

bool CCuttingModel::ResampleGrid(float oldCellSize)
{
    return ResampleTo(oldCellSize, m_CellSize);
}

bool CCuttingModel::ResampleTo(float oldCell, float newCell)
{
    if (m_Heights.empty()) {
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    HeightRows resampled;
    const GridBox box{m_GridMinX, m_GridMaxX, m_GridMinY, m_GridMaxY};
    const bool done = resampleHeights(m_Heights, oldCell, box, newCell, *m_allocator, resampled);
    if (done) {
        GridLock lock(m_display);
        std::swap(m_Heights, resampled);
        m_Cols = m_Heights.columnCount();
        m_Rows = m_Heights.rowCount();
        m_CellSize = newCell;
    }
    m_resampleTime += std::chrono::steady_clock::now() - started;
    if (!done) {
        showError(kOutOfMemory);
    }
    return done;  // the old rows go with `resampled`, outside the lock
}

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
        if (m_prompt.choose(text, platform::MessageIcon::Error, kButtons, 1) != 0) {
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
    m_Drawing = 0;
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
    setup.renderer = &m_display;
    setup.clock = m_clock;
    setup.stopRequested = &m_stopRequested;
    return setup;
}

std::unique_ptr<CCutKernel> CCuttingModel::MakeKernel(int kind)
{
    // The other tool shapes have kernels of their own; until they are here such a tool
    // cuts nothing and ends the run.
    if (kind == kFlatTool) {
        return std::make_unique<CFlatCutKernel>();
    }
    return nullptr;
}

int CCuttingModel::RunKernels()
{
    int kind = m_currentShape.kind;
    while (m_currentItem.load() < m_path.items.size()) {
        if (m_stopRequested.load()) {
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

void CCuttingModel::Stop()
{
    // The worker clears the running state itself when it leaves the run, so that nobody
    // frees the grid under a kernel that is still finishing its move.
    m_stopRequested.store(true);
}

void CCuttingModel::SetRefreshInterval(int items)
{
    const int interval = clampRefreshInterval(items);
    m_refreshInterval.store(interval);
    std::lock_guard lock(m_kernelMutex);
    if (m_runningKernel) {
        m_runningKernel->SetRefreshInterval(interval);
    }
}

unsigned CCuttingModel::GetCurrentItem() const
{
    std::lock_guard lock(m_kernelMutex);
    return m_runningKernel ? m_runningKernel->GetCurrentItem() : m_currentItem.load();
}

void CCuttingModel::Reset(bool showBlank, bool showCutStock, bool showPart)
{
    if (m_running.load()) {
        return;
    }
    m_display.deleteToolAndStockLists();
    m_ToolList = m_ShankList = m_HolderList = m_StockList = -1;
    m_CellSize = 0.0f;
    m_currentItem.store(0);
    m_programIndex.store(0);
    m_HasThroughCut = 0;
    {
        GridLock lock(m_display);
        m_Heights.clear();
        m_PartHeights.clear();
        m_Cols = 0;
        m_Rows = 0;
    }
    m_footprint.clear();
    FreeLevelColours();
    m_showBlank = showBlank;
    m_showCutStock = showCutStock;
    m_showPart = showPart;
    m_sectionActive = false;
    m_stopRequested.store(false);
    m_display.freeCullBlocks();
    m_display.invalidate();
}

}  // namespace zmap

/*
 * Builds and runs a gouge check over an interpreted tool path. Prepare sizes a height grid around
 * the path's extents plus the widest reach of any tool, then builds the tool's footprint, the
 * swept grid starting at the part top, the part's rasterized heights, and the sweepers for tool,
 * shank and holder. Per item, a sweeper lowers swept cells and MarkSweptBox records the box it
 * touched. CheckItem and MeasureGouge then compare that box with the part heights and clear it.
 * CheckWholePath sweeps the entire path for each solid, sharing rows among cutters, then scans the
 * whole grid. Cells found below the part are raised back to the part top, so each is reported
 * once.
 */
#include "gouge/gouge_check_model.h"

#include "platform/usable_cores.h"
#include "zmap/farthest_move.h"
#include "zmap/grid_memory.h"
#include "zmap/mesh_height_map.h"
#include "zmap/row_stripes.h"
#include "zmap/tool_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace gouge {

namespace {

// These texts are shown through the prompt: the first when a grid or table cannot be had, the
// second when toolShapeError names no fault of the tool.
constexpr char kOutOfMemory[] = "内存不足或分配错误";
constexpr char kToolError[] = "刀具参数错误";
using zmap::kMostGridCellsPerSide;
// Cells the margin adds beyond the widest solid, on every side.
constexpr float kMarginCells = 4.0f;
// Cells beyond the footprint's half size that the tool's comparison window adds.
constexpr int kWindowCells = 2;

// Runs work(firstRow, lastRow, band) over `bands` contiguous row bands, the first on this
// thread; a band whose thread cannot be had runs here too.
template <class Work>
void forEachRowBand(int rows, int bands, Work&& work)
{
    // Bands are held to 1..rows, so no band is empty unless rows is 0; then the single band gets
    // first 0 and last -1 and does nothing.
    bands = std::clamp(bands, 1, std::max(rows, 1));
    const auto bandFirst = [rows, bands](int band) {
        // Band starts are rows*band/bands, computed in 64 bits; for rows 10 and bands 3 they are
        // 0, 3, 6 and 10, giving rows 0-2, 3-5 and 6-9.
        return static_cast<int>(static_cast<long long>(rows) * band / bands);
    };
    std::vector<std::jthread> threads;
    std::vector<int> leftOver;
    for (int band = 1; band < bands; ++band) {
        // A thread that cannot start throws std::system_error; its band is kept and run on this
        // thread below.
        try {
            threads.emplace_back([&work, band, first = bandFirst(band), last = bandFirst(band + 1) - 1] {
                work(first, last, band);
            });
        } catch (const std::system_error&) {
            leftOver.push_back(band);
        }
    }
    // Band 0 and any left-over bands run here while the threads run; the jthreads join when the
    // vector is destroyed at return, so work and all it captures outlive every band.
    work(0, bandFirst(1) - 1, 0);
    for (const int band : leftOver) {
        work(bandFirst(band), bandFirst(band + 1) - 1, band);
    }
}

// The widest a tool and its parts reach beyond the tool axis, in library numbering.
float reachOf(tools::ToolRecord record, bool shank, bool holder, float safety)
{
    const zmap::ToolShape shape = zmap::toolShapeFromRecord(record);
    float reach = shape.reachRadius();
    // The reach starts at the cutter's own radius; a checked shank or holder adds half its larger
    // diameter plus the safety distance, so diameters 10 and 12 with safety 1 give 7.
    const auto partReach = [safety](const std::array<std::string, 4>& dims) {
        const float top = zmap::parseDimension(dims[tools::cone::TopDiameter]);
        const float bottom = zmap::parseDimension(dims[tools::cone::BottomDiameter]);
        return std::max(top, bottom) / 2.0f + safety;
    };
    if (shank) {
        reach = std::max(reach, partReach(record.shankDims));
    }
    if (holder) {
        reach = std::max(reach, partReach(record.holderDims));
    }
    return reach;
}

// The tool as the grid sees it: its record in library numbering.
zmap::ToolShape shapeOf(tools::ToolRecord record)
{
    // The record is switched to library numbering before it becomes a shape.
    record.kind = tools::toLibraryKind(record.kind);
    return zmap::toolShapeFromRecord(record);
}

int sideCells(float extent, float cell)
{
    // Cells needed to cover an extent, rounded up: 10.2 at cell 0.5 gives 21.
    return static_cast<int>(std::ceil(std::fabs(extent) / cell));
}

}  // namespace

// The available-memory query starts as zmap::systemAvailableMemory; BuildSweptGrid calls it when
// weighing the grids.
CGougeCheckModel::CGougeCheckModel(platform::IUserPrompt& prompt, zmap::IRowAllocator& allocator)
    : m_prompt(prompt), m_allocator(allocator), m_availableMemory(zmap::systemAvailableMemory)
{
}

// The sweepers point into the profile and the grids: they go first.
CGougeCheckModel::~CGougeCheckModel()
{
    m_pHolderPart.reset();
    m_pShankPart.reset();
    m_pToolSweeper.reset();
}

bool CGougeCheckModel::Prepare(GougeCheckInput input)
{
    // All of a previous check's sweepers, grids and depth are dropped first, so a failure below
    // leaves none of them in use.
    ClearRegion();
    m_MaxGouge = 0.0f;
    m_ShankMargin = 0;
    m_HolderMargin = 0;
    m_pHolderPart.reset();
    m_pShankPart.reset();
    m_pToolSweeper.reset();
    m_Heights.clear();
    m_PartHeights.clear();
    m_bCheckGouge = input.setting.bCheckGouge != 0;
    m_bCheckShank = input.setting.bCheckShank != 0;
    m_bCheckHolder = input.setting.bCheckHolder != 0;
    m_CellSize = input.setting.fCutTolerance;
    m_Tool = input.tool;
    m_pPartTriangles = input.pPartTriangles;
    m_pUnitCircle = input.pUnitCircle;
    m_pToolList = input.pToolList;
    m_SafetyDistance = static_cast<float>(input.setting.dSafetyDistance);
    // The cell size must be positive (NaN fails too) and the tool list must be present, since
    // GetGridMargin reads every tool in it.
    if (!(m_CellSize > 0.0f) || m_pToolList == nullptr) {
        return false;
    }
    // EstimateGridMemory may replace m_CellSize with a proposed tolerance, so everything built
    // after it uses that cell.
    if (!EstimateGridMemory(input)) {
        return false;
    }
    m_path = input.records;
    m_PartTopZ = input.fPartTopZ;
    // An empty path fails without a message.
    if (m_path.items.empty()) {
        return false;
    }
    // The footprint is built before the grids, which are sized from m_CellSize as it stands after
    // this; a failure here reports m_refusal's reason.
    if (!BuildToolGrid(false)) {
        TellRefusal();
        return false;
    }
    m_Tolerance = static_cast<float>(input.setting.dTolerance);
    // Differences within the larger of the check tolerance and the part's meshing tolerance are
    // not gouges: 0.01 and 0.02 give 0.02.
    m_GougeTolerance = std::max(m_Tolerance, input.fPartTolerance);
    // These two show their own messages, so TellRefusal is not called for them.
    if (!BuildSweptGrid() || !BuildPartGrid()) {
        return false;
    }
    if (!BuildSweepers()) {
        TellRefusal();
        return false;
    }
    return true;
}

void CGougeCheckModel::TellRefusal()
{
    std::string_view text = kOutOfMemory;
    // Only a missing shape gets a text naming the solid; every other refusal reads as out of
    // memory.
    if (m_refusal.why == SweepRefusal::NoShape) {
        switch (m_refusal.solid) {
        case Solid::Tool: {
            zmap::ToolShape shape = shapeOf(m_Tool);
            // The shank and holder are marked undefined so the message speaks of the cutter alone;
            // kToolError stands when no fault of the cutter is named.
            shape.shank.defined = shape.holder.defined = false;
            text = zmap::toolShapeError(shape).value_or(kToolError);
            break;
        }
        case Solid::Shank: text = zmap::kShankError; break;
        default: text = zmap::kHolderError; break;
        }
    }
    m_prompt.message(text, platform::MessageIcon::Error);
}

float CGougeCheckModel::GetGridMargin(const GougeCheckInput& input) const
{
    // The current tool in simulator numbering, the list's in library numbering.
    tools::ToolRecord current = input.tool;
    current.kind = tools::toLibraryKind(current.kind);
    float reach = reachOf(current, m_bCheckShank, m_bCheckHolder, m_SafetyDistance);
    for (const tools::ToolRecord& listed : *input.pToolList) {
        reach = std::max(reach, reachOf(listed, m_bCheckShank, m_bCheckHolder, m_SafetyDistance));
    }
    // The margin is the widest reach of the current tool or any listed tool, plus four cells: a
    // reach of 6 at cell 0.1 gives 6.4.
    return reach + kMarginCells * m_CellSize;
}

bool CGougeCheckModel::EstimateGridMemory(const GougeCheckInput& input)
{
    const float margin = GetGridMargin(input);
    m_GridMaxX = input.fPathMaxX + margin;
    m_GridMinX = input.fPathMinX - margin;
    m_GridMaxY = input.fPathMaxY + margin;
    m_GridMinY = input.fPathMinY - margin;
    // A path whose bounds are inverted or NaN fails here without a message; the negated tests
    // catch NaN.
    if (!(m_GridMaxX > m_GridMinX) || !(m_GridMaxY > m_GridMinY)) {
        return false;
    }
    // The question is about the grid that will be made: at the cell the tool's profile
    // settles, which a small tool makes much finer than the tolerance.
    const zmap::StampedGrid grid{m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, m_CellSize,
                                 shapeOf(m_Tool).footprintDiameter(), zmap::kGougeGridBytesPerCell};
    if (zmap::extentTooLarge(grid)) {
        // The message names the source line of the path's farthest move.
        m_prompt.message(zmap::extentTooLargeMessage(zmap::farthestMove(input.records).sourceLine),
                         platform::MessageIcon::Error);
        return false;
    }
    const zmap::GridMemoryEstimate estimate = zmap::estimateGridMemory(grid);
    if (!estimate.overLimit()) {
        return true;
    }
    // The question defaults to ending the operation. Changing the tolerance adopts the proposed
    // cell, keeping it goes on at the current cell, and any other answer fails.
    const int answer =
        m_prompt.choose(zmap::gridMemoryQuestion(grid.cellSize(), estimate), platform::MessageIcon::Question,
                        zmap::gridMemoryButtons(), zmap::kEndOperationAnswer);
    if (answer == zmap::kChangeToleranceAnswer) {
        m_CellSize = estimate.proposedTolerance;
        return true;
    }
    return answer == zmap::kKeepToleranceAnswer;
}

bool CGougeCheckModel::BuildToolGrid(bool keepCellSize)
{
    // m_refusal tracks how far the build got: a missing shape before the footprint's size is
    // known, out of memory from then on, and None on success.
    m_refusal = {Solid::Tool, SweepRefusal::NoShape};
    if (m_Tool.kind < tools::kind::Cylinder || m_Tool.kind > tools::kind::Chamfer) {
        return false;
    }
    const zmap::ToolShape shape = shapeOf(m_Tool);
    // Steps of 0 or less mean no footprint can be laid at this cell.
    const int steps = zmap::footprintSteps(shape.footprintDiameter(), m_CellSize);
    if (steps <= 0) {
        m_profile.clear();
        return false;
    }
    m_refusal.why = SweepRefusal::OutOfMemory;
    if (zmap::footprintBytes(steps) > zmap::kFootprintByteLimit) {
        m_profile.clear();
        return false;
    }
    // With keepCellSize the footprint is built at the existing cell, as ChangeTool needs, because
    // the grids already exist at that cell.
    const bool built = keepCellSize ? zmap::buildToolFootprintAtCell(shape, m_CellSize, m_profile)
                                    : zmap::buildToolFootprint(shape, m_CellSize, m_profile);
    if (!built) {
        return false;
    }
    // A tool none of whose cells it covers (a taper or chamfer of no angle) cannot be stamped.
    if (std::all_of(m_profile.rowStarts.begin(), m_profile.rowStarts.end(), [](int first) { return first < 0; })) {
        m_refusal.why = SweepRefusal::NoShape;
        m_profile.clear();
        return false;
    }
    m_refusal.why = SweepRefusal::None;
    // The footprint's half size, plus kWindowCells, becomes the margin of the window FindGouge
    // scans.
    m_HalfFootprint = m_profile.h;
    return true;
}

bool CGougeCheckModel::BuildSweptGrid()
{
    const float width = m_GridMaxX - m_GridMinX;
    const float depth = m_GridMaxY - m_GridMinY;
    // The swept grid and the part's beside it, weighed before either is made.
    if (const std::optional<std::string> refusal = zmap::gridMemoryRefusal(
            zmap::gridBytes(width, depth, m_CellSize, zmap::kGougeGridBytesPerCell), m_availableMemory())) {
        m_prompt.message(*refusal, platform::MessageIcon::Error);
        return false;
    }
    // Cells per side must stay under kMostGridCellsPerSide; the negated form also refuses NaN.
    if (!(std::fabs(width) / m_CellSize < kMostGridCellsPerSide) ||
        !(std::fabs(depth) / m_CellSize < kMostGridCellsPerSide)) {
        m_prompt.message(kOutOfMemory, platform::MessageIcon::Error);
        return false;
    }
    m_Cols = sideCells(width, m_CellSize);
    m_Rows = sideCells(depth, m_CellSize);
    // Every swept cell starts at the part top; sweeping lowers cells, and a cell below the part's
    // height is a gouge or a collision.
    if (!m_Heights.allocate(m_Cols, m_Rows, m_PartTopZ, m_allocator)) {
        m_Heights.clear();
        m_prompt.message(kOutOfMemory, platform::MessageIcon::Error);
        return false;
    }
    return true;
}

bool CGougeCheckModel::BuildPartGrid()
{
    // The part is rasterized on the swept grid's own columns, rows, cell and bounds, so a cell
    // index means the same place in both; an empty result is a failure.
    zmap::CMeshHeightMap map(m_Cols, m_Rows, m_CellSize, m_GridMaxX, m_GridMinX, m_GridMaxY, m_GridMinY,
                             m_pPartTriangles, m_prompt, m_allocator);
    m_PartHeights = map.Rasterize();
    return !m_PartHeights.empty();
}

bool CGougeCheckModel::BuildSweepers()
{
    m_pHolderPart.reset();
    m_pShankPart.reset();
    m_ShankMargin = 0;
    m_HolderMargin = 0;
    // The tool's profile was had: only the kernel's tables can fail.
    m_refusal = {Solid::Tool, SweepRefusal::OutOfMemory};
    m_pToolSweeper = makeToolSweeper(m_Tool.kind, this);
    if (!m_pToolSweeper || !m_pToolSweeper->Setup()) {
        m_pToolSweeper.reset();
        return false;
    }
    if (m_bCheckShank) {
        m_pShankPart = std::make_unique<CGougeHolderPart>(this, kShankPart);
        // Setup gives the part's half size in cells, or 0 on failure; the window reaches
        // kWindowCells further, so a half of 10 gives a margin of 12.
        const int half = m_pShankPart->Setup();
        if (half == 0) {
            m_refusal = {Solid::Shank, m_pShankPart->refusal()};
            m_pShankPart.reset();
            return false;
        }
        m_ShankMargin = half + kWindowCells;
    }
    if (m_bCheckHolder) {
        m_pHolderPart = std::make_unique<CGougeHolderPart>(this, kHolderPart);
        const int half = m_pHolderPart->Setup();
        if (half == 0) {
            m_refusal = {Solid::Holder, m_pHolderPart->refusal()};
            m_pHolderPart.reset();
            return false;
        }
        m_HolderMargin = half + kWindowCells;
    }
    // Success clears the refusal.
    m_refusal = {};
    return true;
}

SweepContext CGougeCheckModel::sweepContext() const
{
    SweepContext context;
    context.unitCircle = m_pUnitCircle;
    // The context holds pointers to this model's profile, tool and grid rows, so it stays usable
    // only while the model keeps them.
    context.toolProfile = &m_profile;
    context.path = m_path;
    context.gridMaxX = m_GridMaxX;
    context.gridMinX = m_GridMinX;
    context.gridMaxY = m_GridMaxY;
    context.gridMinY = m_GridMinY;
    context.columns = m_Cols;
    context.rows = m_Rows;
    context.sweptGrid = m_Heights.rows();
    context.cellSize = m_CellSize;
    context.tolerance = m_Tolerance;
    context.safetyDistance = m_SafetyDistance;
    context.partTopZ = m_PartTopZ;
    context.tool = &m_Tool;
    return context;
}

bool CGougeCheckModel::ChangeTool(tools::ToolRecord tool)
{
    // The new tool is kept even when a rebuild fails; the sweepers are dropped first because they
    // point into the old footprint.
    m_Tool = std::move(tool);
    m_pHolderPart.reset();
    m_pShankPart.reset();
    m_pToolSweeper.reset();
    // ChangeTool fails unless Prepare left a swept grid; the footprint is built at the existing
    // cell so that it fits that grid.
    if (!(m_CellSize > 0.0f) || m_Heights.empty() || !BuildToolGrid(true)) {
        return false;
    }
    return BuildSweepers();
}

void CGougeCheckModel::MarkSweptBox(float x1, float x2, float y1, float y2)
{
    // Only the first box marked while m_RowMin is INT_MAX is kept; later calls leave it as it is.
    if (m_RowMin != INT_MAX) {
        return;
    }
    // Far-off (or not a number) coordinates are held to a range an int takes.
    const auto cells = [this](float v) {
        const float c = v / m_CellSize;
        // The cast value is held within ±kMostGridCellsPerSide, and NaN fails both tests and
        // becomes -kMostGridCellsPerSide; at cell 0.5, a coordinate of 2.5 gives 5.
        return static_cast<int>(!(c > -kMostGridCellsPerSide)
                                    ? -kMostGridCellsPerSide
                                    : (!(c < kMostGridCellsPerSide) ? kMostGridCellsPerSide : c));
    };
    m_RowMin = cells(std::min(y1, y2));
    m_RowMax = cells(std::max(y1, y2));
    m_ColMin = cells(std::min(x1, x2));
    m_ColMax = cells(std::max(x1, x2));
}

bool CGougeCheckModel::RegionWindow(int margin, Window& window) const
{
    if (m_RowMin == INT_MAX) {
        return false;
    }
    // The box grows by the margin on every side and is then cut to the grid; rows 10..20 with
    // margin 5 give 5..25. A box wholly off the grid gives no window.
    window = {m_RowMin - margin, m_RowMax + margin, m_ColMin - margin, m_ColMax + margin};
    if (window.row0 >= m_Rows - 1 || window.row1 <= 0 || window.col0 >= m_Cols - 1 || window.col1 <= 0) {
        return false;
    }
    window.row0 = std::max(window.row0, 0);
    window.row1 = std::min(window.row1, m_Rows - 1);
    window.col0 = std::max(window.col0, 0);
    window.col1 = std::min(window.col1, m_Cols - 1);
    return true;
}

void CGougeCheckModel::CellsReset()
{
    if (m_pToolSweeper) {
        // Every sweeper that exists is told once grid cells have been raised back to the part top.
        m_pToolSweeper->ForgetResetCells();
    }
    if (m_pShankPart) {
        m_pShankPart->ForgetResetCells();
    }
    if (m_pHolderPart) {
        m_pHolderPart->ForgetResetCells();
    }
}

bool CGougeCheckModel::FindGouge()
{
    Window window{};
    // Nothing is scanned when no box is marked.
    if (!RegionWindow(m_HalfFootprint + kWindowCells, window)) {
        return false;
    }
    bool found = false;
    for (int r = window.row0; r <= window.row1; ++r) {
        float* swept = m_Heights.row(r);
        const float* part = m_PartHeights.row(r);
        for (int c = window.col0; c <= window.col1; ++c) {
            // With part 5.0, swept 4.9 and gouge tolerance 0.05, -0.1 < -0.05, so this is a gouge
            // of depth 0.1.
            if (swept[c] - part[c] < -m_GougeTolerance) {
                m_MaxGouge = std::max(m_MaxGouge, part[c] - swept[c]);
                swept[c] = m_PartTopZ;  // reported once
                found = true;
            }
        }
    }
    if (found) {
        CellsReset();
    }
    return found;
}

bool CGougeCheckModel::FindPartCollision(int margin)
{
    Window window{};
    if (!RegionWindow(margin, window)) {
        return false;
    }
    for (int r = window.row0; r <= window.row1; ++r) {
        const float* swept = m_Heights.row(r);
        const float* part = m_PartHeights.row(r);
        for (int c = window.col0; c <= window.col1; ++c) {
            // Unlike FindGouge, the first colliding cell ends the scan and no depth is kept.
            if (swept[c] - part[c] < -m_GougeTolerance) {
                // The colliding row and every later row of the window start again.
                for (int rr = r; rr <= window.row1; ++rr) {
                    float* row = m_Heights.row(rr);
                    std::fill(row + window.col0, row + window.col1 + 1, m_PartTopZ);
                }
                CellsReset();
                return true;
            }
        }
    }
    return false;
}

bool CGougeCheckModel::SweepTool(int index)
{
    return m_pToolSweeper && m_pToolSweeper->Sweep(index);
}

std::uint8_t CGougeCheckModel::CheckItem(int index)
{
    std::uint8_t hits = 0;
    if (m_bCheckGouge) {
        // SweepTool's result is not used; FindGouge scans only the box the sweep marked, if it
        // marked one.
        SweepTool(index);
        if (FindGouge()) {
            hits |= kGougeHit;
        }
    }
    // The shank and holder are tested only when their part was set up and its sweep of the item
    // returns true.
    if (m_pShankPart && m_pShankPart->Sweep(index) && FindPartCollision(m_ShankMargin)) {
        hits |= kShankHit;
    }
    if (m_pHolderPart && m_pHolderPart->Sweep(index) && FindPartCollision(m_HolderMargin)) {
        hits |= kHolderHit;
    }
    // The box is cleared so that the next item marks its own.
    ClearRegion();
    return hits;
}

float CGougeCheckModel::MeasureGouge(int index)
{
    // The region and the depth start fresh, so the result covers this item alone.
    ClearRegion();
    m_MaxGouge = 0.0f;
    if (!m_bCheckGouge) {
        return 0.0f;
    }
    if (SweepTool(index)) {
        FindGouge();
    }
    ClearRegion();
    return m_MaxGouge;
}

void CGougeCheckModel::SweepToolUnmarked(int index)
{
    // These three call SweepUnmarked on their solid's sweeper and do nothing when that sweeper was
    // not set up.
    if (m_pToolSweeper) {
        m_pToolSweeper->SweepUnmarked(index);
    }
}

void CGougeCheckModel::SweepShank(int index)
{
    if (m_pShankPart) {
        m_pShankPart->SweepUnmarked(index);
    }
}

void CGougeCheckModel::SweepHolder(int index)
{
    if (m_pHolderPart) {
        m_pHolderPart->SweepUnmarked(index);
    }
}

float CGougeCheckModel::FindGougeAll(int cutters)
{
    m_MaxGouge = 0.0f;
    if (m_Heights.empty() || m_PartHeights.empty()) {
        return 0.0f;
    }
    // Zero or negative cutters means one band per usable core.
    const int bands = cutters > 0 ? cutters : static_cast<int>(platform::usableCores());
    // The vector is sized with the same clamp forEachRowBand applies, so each band has its own
    // slot and no band writes another's.
    std::vector<float> deepest(static_cast<std::size_t>(std::clamp(bands, 1, std::max(m_Rows, 1))), 0.0f);
    forEachRowBand(m_Rows, bands, [&](int first, int last, int band) {
        float found = 0.0f;
        for (int r = first; r <= last; ++r) {
            float* swept = m_Heights.row(r);
            const float* part = m_PartHeights.row(r);
            for (int c = 0; c < m_Cols; ++c) {
                if (swept[c] - part[c] < -m_GougeTolerance) {
                    found = std::max(found, part[c] - swept[c]);
                    // Each gouged cell is raised to the part top, so a later scan does not count
                    // it again.
                    swept[c] = m_PartTopZ;
                }
            }
        }
        deepest[static_cast<std::size_t>(band)] = found;
    });
    // This is the deepest of the bands' depths; every slot starts at 0, so a grid with no gouge
    // gives 0.
    m_MaxGouge = *std::max_element(deepest.begin(), deepest.end());
    CellsReset();
    return m_MaxGouge;
}

bool CGougeCheckModel::AnyGougeAll(int cutters)
{
    if (m_Heights.empty() || m_PartHeights.empty()) {
        return false;
    }
    const int bands = cutters > 0 ? cutters : static_cast<int>(platform::usableCores());
    std::vector<int> firstHit(static_cast<std::size_t>(std::clamp(bands, 1, std::max(m_Rows, 1))), INT_MAX);
    forEachRowBand(m_Rows, bands, [&](int first, int last, int band) {
        for (int r = first; r <= last; ++r) {
            const float* swept = m_Heights.row(r);
            const float* part = m_PartHeights.row(r);
            for (int c = 0; c < m_Cols; ++c) {
                if (swept[c] - part[c] < -m_GougeTolerance) {
                    // A band stops at its first colliding row; the smallest row over all bands is
                    // the first collision in the grid.
                    firstHit[static_cast<std::size_t>(band)] = r;
                    return;
                }
            }
        }
    });
    const int hitRow = *std::min_element(firstHit.begin(), firstHit.end());
    if (hitRow == INT_MAX) {
        return false;
    }
    // Every cell from that row to the last is reset to the part top, across the full width.
    for (int r = hitRow; r < m_Rows; ++r) {
        std::fill_n(m_Heights.row(r), m_Cols, m_PartTopZ);
    }
    CellsReset();
    return true;
}

IItemSweeper* CGougeCheckModel::SolidSweeper(Solid solid) const
{
    switch (solid) {
    case Solid::Tool: return m_pToolSweeper.get();
    case Solid::Shank: return m_pShankPart.get();
    // Any solid other than Tool and Shank is taken as the holder.
    default: return m_pHolderPart.get();
    }
}

std::unique_ptr<IItemSweeper> CGougeCheckModel::MakeCutter(Solid solid)
{
    if (solid == Solid::Tool) {
        // A helper is a new sweeper of the same kind, set up like the lead; it is null when setup
        // fails, and SweepPath then stops adding helpers.
        std::unique_ptr<CGougeTool> tool = makeToolSweeper(m_Tool.kind, this);
        if (!tool || !tool->Setup()) {
            return nullptr;
        }
        return tool;
    }
    auto part = std::make_unique<CGougeHolderPart>(this, solid == Solid::Shank ? kShankPart : kHolderPart);
    if (part->Setup() == 0) {
        return nullptr;
    }
    return part;
}

int CGougeCheckModel::CuttersFor(int cutters, int items) const
{
    // A short pass is over before threads pay; each cutter owns two blocks of rows at least.
    constexpr int kItemsWorthSharing = 2 * kPassChunkItems;
    if (cutters <= 0) {
        cutters = items < kItemsWorthSharing ? 1 : static_cast<int>(platform::usableCores());
    }
    // Cutters are capped so that each owns at least two stripes of kStripeRows rows; with m_Rows =
    // 8 * kStripeRows there are at most four.
    return std::clamp(cutters, 1, std::max(m_Rows / (2 * zmap::kStripeRows), 1));
}

PassOutcome CGougeCheckModel::SweepPath(Solid solid, int first, platform::IProgress& progress, int cutters)
{
    IItemSweeper* lead = SolidSweeper(solid);
    const int end = static_cast<int>(m_path.items.size());
    if (lead == nullptr) {
        // With no sweeper for this solid, the progress gets an empty range and the default outcome
        // is returned.
        progress.setRange(0);
        return {};
    }
    std::vector<std::unique_ptr<IItemSweeper>> helpers;
    std::vector<IItemSweeper*> sweepers{lead};
    // The items from first on, with first held at 0 or above, decide whether helpers are worth
    // having.
    const int wanted = CuttersFor(cutters, end - std::max(first, 0));
    for (int k = 1; k < wanted; ++k) {
        std::unique_ptr<IItemSweeper> helper = MakeCutter(solid);
        if (!helper) {
            break;  // as many as could be had
        }
        sweepers.push_back(helper.get());
        helpers.push_back(std::move(helper));
    }
    // Each cutter's row table: its own rows, and a scratch row at the lowest height for
    // the others, which no stamp lowers and whose cells every trim passes over.
    const auto count = sweepers.size();
    std::vector<std::vector<float*>> tables(count);
    std::vector<std::vector<float>> scratch(count);
    // dealRows is handed the number of cutters taking part; a single cutter sweeps the grid's own
    // rows directly.
    const auto dealRows = [&](int active) {
        if (active <= 1) {
            lead->UseRows(zmap::RowStripes(), m_Heights.rows());
            return;
        }
        for (int k = 0; k < active; ++k) {
            auto& table = tables[static_cast<std::size_t>(k)];
            auto& spare = scratch[static_cast<std::size_t>(k)];
            spare.assign(static_cast<std::size_t>(m_Cols), std::numeric_limits<float>::lowest());
            table.resize(static_cast<std::size_t>(m_Rows));
            for (int g = 0; g < m_Rows; ++g) {
                // Stripes of kStripeRows rows go round the cutters: with two, cutter 0 owns
                // stripes 0, 2, 4 and cutter 1 owns 1, 3, 5. Every other row points at the
                // cutter's scratch row, so no two cutters write the same row.
                const bool own = (g / zmap::kStripeRows) % active == k;
                table[static_cast<std::size_t>(g)] = own ? m_Heights.row(g) : spare.data();
            }
            sweepers[static_cast<std::size_t>(k)]->UseRows(zmap::RowStripes(active, k, zmap::kStripeRows),
                                                            table.data());
        }
    };
    PassOutcome outcome = runPathPass(sweepers, first, end, progress, dealRows);
    // The lead gets the full grid back, whatever the pass did.
    lead->UseRows(zmap::RowStripes(), m_Heights.rows());
    lead->ForgetResetCells();  // its memory spoke of its own rows only
    // A pass that did not start is run again with the lead alone.
    if (!outcome.started) {
        const std::array<IItemSweeper*, 1> alone{lead};
        outcome = runPathPass(alone, first, end, progress, dealRows);
    }
    return outcome;
}

WholePathResult CGougeCheckModel::CheckWholePath(int first, platform::IProgress& progress, int cutters,
                                                 const std::function<void(Solid)>& passStarting)
{
    const auto announce = [&passStarting](Solid solid) {
        if (passStarting) {
            passStarting(solid);
        }
    };
    WholePathResult result;
    // Each solid's pass sweeps the whole path and then scans the whole grid; the scan runs even
    // after a cancelled pass, so the cells swept so far still count.
    if (m_bCheckGouge) {
        announce(Solid::Tool);
        const PassOutcome pass = SweepPath(Solid::Tool, first, progress, cutters);
        result.maxGouge = FindGougeAll(cutters);
        // maxGouge keeps the depth, but a gouge is reported only from kWholePathGougeDepth on.
        result.gouge = result.maxGouge >= kWholePathGougeDepth;
        // A cancel returns before the next solid's pass starts.
        if (pass.cancelled) {
            result.cancelled = true;
            return result;
        }
    }
    if (m_bCheckShank) {
        announce(Solid::Shank);
        const PassOutcome pass = SweepPath(Solid::Shank, first, progress, cutters);
        result.shankHit = AnyGougeAll(cutters);
        if (pass.cancelled) {
            result.cancelled = true;
            return result;
        }
    }
    if (m_bCheckHolder) {
        announce(Solid::Holder);
        const PassOutcome pass = SweepPath(Solid::Holder, first, progress, cutters);
        result.holderHit = AnyGougeAll(cutters);
        result.cancelled = pass.cancelled;
    }
    return result;
}

}  // namespace gouge

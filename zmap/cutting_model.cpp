/*
 * Prepares a cutting simulation. PrepareCut takes the caller's programs and tool list and checks
 * the first program's tool. PlanGrid then sizes a cut box over all programs' extents, grown by the
 * largest tool reach and clipped to the blank box, and asks the user when that grid would take too
 * much memory. The grid's shape is written under the grid lock, after which the tool footprint is
 * built, the allowance bands loaded and the height rows allocated. Every message and question
 * first calls the display's prompted() before going through the prompt.
 */
#include "zmap/cutting_model.h"

#include "zmap/farthest_move.h"
#include "zmap/grid_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace zmap {

namespace {

constexpr std::string_view kOutOfMemory = "内存不足或分配错误";

}  // namespace

// Values below 1 become 1 and values above kUnpacedRefreshInterval become that limit; 0 or a
// negative interval still yields 1.
int clampRefreshInterval(int items)
{
    return std::clamp(items, 1, kUnpacedRefreshInterval);
}

// Called as a running maximum: each call folds one tool's reach into the largest seen so far,
// starting from 0 in MaxToolReach.
float ToolReachRadius(const tools::ToolRecord& tool, float runningMax)
{
    return std::max(runningMax, toolShapeFromRecord(tool).reachRadius());
}

std::array<float, 3> colourToRgb(tools::Colour colour)
{
    // Red is the low byte, green the next, blue the third; 0x0000FF gives {1, 0, 0}. Any top byte
    // is ignored.
    return {static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((colour >> 16) & 0xFFu) / 255.0f};
}

// The row allocator and available-memory source start at system defaults, which tests replace
// through the setters; m_pi is acos(-1) in float.
CCuttingModel::CCuttingModel(IStockDisplay& display, platform::IUserPrompt& prompt, float lengthEpsilon)
    : m_display(display), m_prompt(prompt), m_allocator(&defaultRowAllocator()),
      m_availableMemory(systemAvailableMemory), m_unitCircle(simulate::BuildUnitCircleTable()), m_pi(std::acos(-1.0f))
{
    m_LengthEpsilon = lengthEpsilon;
}

void CCuttingModel::showError(std::string_view text)
{
    m_display.prompted();
    m_prompt.message(text, platform::MessageIcon::Error);
}

int CCuttingModel::ask(std::string_view text, platform::MessageIcon icon, std::span<const std::string> buttons,
                       int defaultButton)
{
    m_display.prompted();
    return m_prompt.choose(text, icon, buttons, defaultButton);
}

// zMax comes before zMin in the argument order. The values are stored as given, with no check that
// each minimum lies below its maximum.
void CCuttingModel::SetBlankBox(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin)
{
    m_BlankMinX = xMin;
    m_BlankMaxX = xMax;
    m_BlankMinY = yMin;
    m_BlankMaxY = yMax;
    m_BlankMaxZ = zMax;
    m_BlankMinZ = zMin;
}

// On a shape error the text is shown and -1 is returned, which PrepareCut takes as a refusal;
// otherwise the shape's kind is returned.
int CCuttingModel::ValidateTool(const tools::ToolRecord& tool)
{
    const ToolShape shape = toolShapeFromRecord(tool);
    if (const auto error = toolShapeError(shape)) {
        showError(*error);
        return -1;
    }
    return shape.kind;
}

float CCuttingModel::MaxToolReach(float cellSize) const
{
    float reach = 0.0f;
    for (int p = 0; p < programCount(); ++p) {
        const ProgramEntry& entry = program(p);
        reach = ToolReachRadius(entry.m_Tool, reach);
        // Without a tool list only each program's own tool counts. With one, every record whose
        // parsed number matches a tool-change item contributes, duplicates included.
        if (!m_toolList || entry.m_Records.items.empty()) {
            continue;
        }
        for (const nc::PathItem& item : entry.m_Records.items) {
            if (item.kind != nc::kItemToolChange) {
                continue;
            }
            const std::int32_t number = item.index;
            for (const tools::ToolRecord& record : *m_toolList) {
                if (parseToolNumber(record.number) == number) {
                    reach = ToolReachRadius(record, reach);
                }
            }
        }
    }
    // For example, cellSize 0.1 and a largest reach of 3 give 3.4.
    return 4.0f * cellSize + reach;
}

std::optional<CCuttingModel::GridPlan> CCuttingModel::PlanGrid(float cellSize)
{
    if (programCount() == 0) {
        return std::nullopt;
    }
    const ProgramEntry& first = program(0);
    GridPlan plan;
    plan.maxX = first.m_MaxX;
    plan.minX = first.m_MinX;
    plan.maxY = first.m_MaxY;
    plan.minY = first.m_MinY;
    for (int p = 1; p < programCount(); ++p) {
        const ProgramEntry& entry = program(p);
        plan.maxX = std::max(plan.maxX, entry.m_MaxX);
        plan.minX = std::min(plan.minX, entry.m_MinX);
        plan.maxY = std::max(plan.maxY, entry.m_MaxY);
        plan.minY = std::min(plan.minY, entry.m_MinY);
    }
    // Each side's margin starts at 1 and drops to 0 where the widened box is clipped to the blank.
    // For example, program max X 50, reach 3.4 and blank max X 52 give maxX 52 and marginMaxX 0.
    plan.marginMinX = plan.marginMaxX = plan.marginMaxY = plan.marginMinY = 1;
    const float reach = MaxToolReach(cellSize);
    plan.maxX += reach;
    plan.maxY += reach;
    plan.minX -= reach;
    plan.minY -= reach;
    if (plan.maxX > m_BlankMaxX) {
        plan.maxX = m_BlankMaxX;
        plan.marginMaxX = 0;
    }
    if (plan.minX < m_BlankMinX) {
        plan.minX = m_BlankMinX;
        plan.marginMinX = 0;
    }
    if (plan.maxY > m_BlankMaxY) {
        plan.maxY = m_BlankMaxY;
        plan.marginMaxY = 0;
    }
    if (plan.minY < m_BlankMinY) {
        plan.minY = m_BlankMinY;
        plan.marginMinY = 0;
    }
    // The negated comparisons reject NaN bounds as well as empty or inverted boxes.
    if (!(plan.maxX > plan.minX) || !(plan.maxY > plan.minY)) {
        return std::nullopt;
    }
    plan.cellSize = cellSize;
    // When resuming from a nonzero item, the extent and memory checks and the question are
    // skipped, and the plan is returned at the requested cell size.
    if (m_currentItem.load() != 0) {
        return plan;
    }
    // The question is about the grid that will be made: at the cell the tool's footprint
    // settles, which a small tool makes much finer than the tolerance.
    const StampedGrid grid{plan.maxX - plan.minX, plan.maxY - plan.minY, cellSize, m_currentShape.footprintDiameter(),
                           kCutGridBytesPerCell};
    if (extentTooLarge(grid)) {
        showError(extentTooLargeMessage(farthestProgramLine()));
        return std::nullopt;
    }
    const GridMemoryEstimate estimate = estimateGridMemory(grid);
    if (!estimate.overLimit()) {
        return plan;
    }
    // The default answer ends the operation. Taking the change uses the estimate's proposed
    // tolerance as the cell size, keeping the tolerance returns the plan unchanged, and any other
    // answer gives nullopt.
    const int answer = ask(gridMemoryQuestion(grid.cellSize(), estimate), platform::MessageIcon::Question,
                           gridMemoryButtons(), kEndOperationAnswer);
    if (answer == kChangeToleranceAnswer) {
        plan.cellSize = estimate.proposedTolerance;
        return plan;
    }
    if (answer == kKeepToleranceAnswer) {
        return plan;
    }
    return std::nullopt;
}

int CCuttingModel::farthestProgramLine() const
{
    FarthestMove farthest;
    for (int p = 0; p < programCount(); ++p) {
        const FarthestMove move = farthestMove(program(p).m_Records);
        // Programs with no moves (sourceLine -1) are skipped. A later program replaces the pick
        // only when strictly farther, so on a tie the earlier program's line stays.
        if (move.sourceLine >= 0 && (farthest.sourceLine < 0 || move.reach > farthest.reach)) {
            farthest = move;
        }
    }
    return farthest.sourceLine;
}

bool CCuttingModel::CheckFootprintMemory()
{
    // Reads m_currentShape and m_CellSize, so both must already be set for the tool and grid being
    // prepared.
    const int n = footprintSteps(m_currentShape.footprintDiameter(), m_CellSize);
    if (footprintBytes(n) > kFootprintByteLimit) {
        showError(kOutOfMemory);
        return false;
    }
    return true;
}

bool CCuttingModel::BuildToolStamp()
{
    m_currentShape = toolShapeFromRecord(m_currentTool);
    // On failure this returns before m_HalfFootprint or the display changes.
    if (!buildToolFootprint(m_currentShape, m_CellSize, m_footprint)) {
        return false;
    }
    {
        // The half width changes under the same lock as the grid fields written in PrepareCut.
        std::unique_lock lock(gridMutex());
        m_HalfFootprint = m_footprint.h;
    }
    m_display.toolChanged(m_currentShape);
    return true;
}

void CCuttingModel::LoadLevelColours(const std::vector<tools::Colour>& colours, const std::vector<float>& values)
{
    // Only the levels that have both a colour and a limit make a band.
    const std::size_t count = std::min(colours.size(), values.size());
    if (SameLevels(colours, values, count)) {
        return;  // nothing written: the UI thread may be reading them
    }
    FreeLevelColours();
    // Entries beyond count are dropped: 5 colours and 3 values keep 3 bands.
    m_levelValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    m_levelColours.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_levelColours.push_back(colourToRgb(colours[i]));
    }
}

bool CCuttingModel::SameLevels(const std::vector<tools::Colour>& colours, const std::vector<float>& values,
                               std::size_t count) const
{
    if (m_levelColours.size() != count || m_levelValues.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Limits are compared bit for bit, so an equal NaN counts as the same while -0 and +0
        // differ. Colours are compared after conversion to RGB.
        if (m_levelColours[i] != colourToRgb(colours[i]) || std::memcmp(&m_levelValues[i], &values[i], sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

void CCuttingModel::FreeLevelColours()
{
    m_levelColours.clear();
    m_levelValues.clear();
}

std::int64_t CCuttingModel::totalItems() const
{
    std::int64_t total = 0;
    for (int p = 0; p < programCount(); ++p) {
        // Summed in 64 bits so that many large programs do not overflow an int.
        total += static_cast<std::int64_t>(program(p).m_Records.items.size());
    }
    return total;
}

std::int64_t CCuttingModel::itemsDone(unsigned itemInProgram) const
{
    std::int64_t done = itemInProgram;
    // The index is clamped to programCount. With programs of 100 and 50 items, index 1 and item
    // 20, the result is 120.
    const int current = std::min(m_programIndex.load(), programCount());
    for (int p = 0; p < current; ++p) {
        done += static_cast<std::int64_t>(program(p).m_Records.items.size());
    }
    return done;
}

bool CCuttingModel::AllocateGrid()
{
    // GridFits shows its own refusal, so false here needs no further message.
    if (!GridFits(m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, m_CellSize)) {
        return false;
    }
    const int columns = gridNodeCount(m_GridMaxX - m_GridMinX, m_CellSize);
    const int rows = gridNodeCount(m_GridMaxY - m_GridMinY, m_CellSize);
    HeightRows grid;
    // New rows start at the blank's top height and are built outside the lock, which is held only
    // to move them into m_Heights with the counts.
    if (grid.allocate(columns, rows, m_BlankMaxZ, *m_allocator)) {
        std::unique_lock lock(gridMutex());
        m_Heights = std::move(grid);
        m_Cols = columns;
        m_Rows = rows;
        return true;
    }
    // A row-pointer table that could not be had fails quietly; a missing row is reported.
    // Rows made so far are useless without the others and go with `grid`.
    if (!grid.empty()) {
        showError(kOutOfMemory);
    }
    return false;
}

bool CCuttingModel::GridFits(float width, float height, float cellSize)
{
    const std::optional<std::string> refusal =
        gridMemoryRefusal(gridBytes(width, height, cellSize, kCutGridBytesPerCell), m_availableMemory());
    if (refusal) {
        showError(*refusal);
        return false;
    }
    return true;
}

bool CCuttingModel::PrepareCut(const CutSettings& settings)
{
    // Refused while a run is active, before any state is touched.
    if (m_running.load()) {
        return false;
    }
    m_programs = settings.programs;
    // m_programIndex is not reset here, so a resumed preparation needs it to lie within the new
    // program list.
    if (programCount() == 0 || m_programIndex.load() >= programCount()) {
        return false;
    }
    const ProgramEntry& first = program(0);
    // The current item is checked against the first program's item count.
    if (m_currentItem.load() >= first.m_Records.items.size()) {
        return false;
    }
    m_currentTool = first.m_Tool;
    m_toolList = settings.toolList;
    // A non-positive or NaN tolerance, or a missing tool list, refuses the cut; m_programs and
    // m_toolList have already been replaced by then.
    if (!(settings.cuttingTolerance > 0.0f) || !m_toolList) {
        return false;
    }
    if (ValidateTool(m_currentTool) < 0) {
        return false;
    }
    // The shape is set before PlanGrid because the memory estimate uses its footprint diameter.
    m_currentShape = toolShapeFromRecord(m_currentTool);
    const std::optional<GridPlan> plan = PlanGrid(settings.cuttingTolerance);
    if (!plan) {
        return false;
    }
    {
        // The view's paint reads the grid's shape with its rows: the old rows go as the new
        // shape comes, under one hold.
        std::unique_lock lock(gridMutex());
        m_Heights.clear();
        m_PartHeights.clear();
        m_Cols = 0;
        m_Rows = 0;
        m_HasThroughCut = 0;
        m_CellSize = plan->cellSize;
        m_GridMinX = plan->minX;
        m_GridMaxX = plan->maxX;
        m_GridMinY = plan->minY;
        m_GridMaxY = plan->maxY;
        m_MarginMinX = plan->marginMinX;
        m_MarginMaxX = plan->marginMaxX;
        m_MarginMaxY = plan->marginMaxY;
        m_MarginMinY = plan->marginMinY;
        // The hole height lies 0.1 below the blank's bottom. The allowance tolerance is the model
        // tolerance plus the length epsilon.
        m_HoleZ = m_BlankMinZ - 0.1f;
        m_AllowanceTolerance = settings.modelTolerance + m_LengthEpsilon;
    }
    m_footprint.clear();

    LoadPath(first);
    m_analyticStamps = settings.analyticStamps;
    // By this point the old grid is already cleared, so an empty first program leaves no grid.
    if (first.m_Records.items.empty()) {
        return false;
    }
    // Both checks read the m_CellSize just written, which may be the user's coarser choice from
    // PlanGrid.
    if (!CheckFootprintMemory() || !BuildToolStamp()) {
        return false;
    }
    m_modelTolerance = settings.modelTolerance;
    m_refreshInterval = clampRefreshInterval(settings.refreshInterval);
    LoadLevelColours(settings.levelColours, settings.levelValues);
    // Rows are allocated last, so an earlier refusal leaves none, and the allocation's result is
    // PrepareCut's.
    return AllocateGrid();
}

}  // namespace zmap

#include "zmap/cutting_model.h"

#include "zmap/grid_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace zmap {

namespace {

constexpr std::string_view kOutOfMemory = "内存不足或分配错误";

}  // namespace

int clampRefreshInterval(int items)
{
    return std::clamp(items, 1, kUnpacedRefreshInterval);
}

float ToolReachRadius(const tools::ToolRecord& tool, float runningMax)
{
    return std::max(runningMax, toolShapeFromRecord(tool).reachRadius());
}

std::array<float, 3> colourToRgb(tools::Colour colour)
{
    return {static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((colour >> 16) & 0xFFu) / 255.0f};
}

CCuttingModel::CCuttingModel(IStockDisplay& display, platform::IUserPrompt& prompt, float lengthEpsilon)
    : m_display(display),
      m_prompt(prompt),
      m_allocator(&defaultRowAllocator()),
      m_unitCircle(simulate::BuildUnitCircleTable()),
      m_pi(std::acos(-1.0f))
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

void CCuttingModel::SetBlankBox(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin)
{
    m_BlankMinX = xMin;
    m_BlankMaxX = xMax;
    m_BlankMinY = yMin;
    m_BlankMaxY = yMax;
    m_BlankMaxZ = zMax;
    m_BlankMinZ = zMin;
}

int CCuttingModel::ValidateTool(const tools::ToolRecord& tool)
{
    const ToolShape shape = toolShapeFromRecord(tool);
    if (const auto error = toolShapeError(shape)) {
        showError(*error);
        return -1;
    }
    return shape.kind;
}

float CCuttingModel::MaxToolReach() const
{
    float reach = 0.0f;
    for (int p = 0; p < programCount(); ++p) {
        const ProgramEntry& entry = program(p);
        reach = ToolReachRadius(entry.m_Tool, reach);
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
    return 4.0f * m_CellSize + reach;
}

bool CCuttingModel::EstimateGridMemory()
{
    if (programCount() == 0) {
        return false;
    }
    const ProgramEntry& first = program(0);
    m_GridMaxX = first.m_MaxX;
    m_GridMinX = first.m_MinX;
    m_GridMaxY = first.m_MaxY;
    m_GridMinY = first.m_MinY;
    for (int p = 1; p < programCount(); ++p) {
        const ProgramEntry& entry = program(p);
        m_GridMaxX = std::max(m_GridMaxX, entry.m_MaxX);
        m_GridMinX = std::min(m_GridMinX, entry.m_MinX);
        m_GridMaxY = std::max(m_GridMaxY, entry.m_MaxY);
        m_GridMinY = std::min(m_GridMinY, entry.m_MinY);
    }
    m_MarginMinX = m_MarginMaxX = m_MarginMaxY = m_MarginMinY = 1;
    const float reach = MaxToolReach();
    m_GridMaxX += reach;
    m_GridMaxY += reach;
    m_GridMinX -= reach;
    m_GridMinY -= reach;
    if (m_GridMaxX > m_BlankMaxX) {
        m_GridMaxX = m_BlankMaxX;
        m_MarginMaxX = 0;
    }
    if (m_GridMinX < m_BlankMinX) {
        m_GridMinX = m_BlankMinX;
        m_MarginMinX = 0;
    }
    if (m_GridMaxY > m_BlankMaxY) {
        m_GridMaxY = m_BlankMaxY;
        m_MarginMaxY = 0;
    }
    if (m_GridMinY < m_BlankMinY) {
        m_GridMinY = m_BlankMinY;
        m_MarginMinY = 0;
    }
    if (!(m_GridMaxX > m_GridMinX) || !(m_GridMaxY > m_GridMinY)) {
        return false;
    }
    if (m_currentItem.load() != 0) {
        return true;
    }
    const GridMemoryEstimate estimate = estimateGridMemory(m_GridMaxX - m_GridMinX, m_GridMaxY - m_GridMinY, m_CellSize,
                                                             kCutGridBytesPerCell);
    if (!estimate.overLimit()) {
        return true;
    }
    static const std::string kButtons[] = {"修改并执行", "不修改并执行", "结束操作"};
    const int answer = ask(gridMemoryQuestion(m_CellSize, estimate), platform::MessageIcon::Question, kButtons, 2);
    if (answer == 0) {
        m_CellSize = estimate.proposedTolerance;
        return true;
    }
    return answer == 1;
}

bool CCuttingModel::CheckFootprintMemory()
{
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
    if (!buildToolFootprint(m_currentShape, m_CellSize, m_footprint)) {
        return false;
    }
    m_HalfFootprint = m_footprint.h;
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
        total += static_cast<std::int64_t>(program(p).m_Records.items.size());
    }
    return total;
}

std::int64_t CCuttingModel::itemsDone(unsigned itemInProgram) const
{
    std::int64_t done = itemInProgram;
    const int current = std::min(m_programIndex.load(), programCount());
    for (int p = 0; p < current; ++p) {
        done += static_cast<std::int64_t>(program(p).m_Records.items.size());
    }
    return done;
}

bool CCuttingModel::AllocateGrid()
{
    const int columns = gridNodeCount(m_GridMaxX - m_GridMinX, m_CellSize);
    const int rows = gridNodeCount(m_GridMaxY - m_GridMinY, m_CellSize);
    HeightRows grid;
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

bool CCuttingModel::PrepareCut(const CutSettings& settings)
{
    if (m_running.load()) {
        return false;
    }
    m_HoleZ = m_BlankMinZ - 0.1f;

    m_programs = settings.programs;
    if (programCount() == 0 || m_programIndex.load() >= programCount()) {
        return false;
    }
    const ProgramEntry& first = program(0);
    if (m_currentItem.load() >= first.m_Records.items.size()) {
        return false;
    }
    m_CellSize = settings.cuttingTolerance;
    m_currentTool = first.m_Tool;
    m_toolList = settings.toolList;
    if (!(m_CellSize > 0.0f) || !m_toolList) {
        return false;
    }
    if (ValidateTool(m_currentTool) < 0) {
        return false;
    }
    m_currentShape = toolShapeFromRecord(m_currentTool);
    if (!EstimateGridMemory()) {
        return false;
    }
    {
        std::unique_lock lock(gridMutex());
        m_Heights.clear();
        m_PartHeights.clear();
    }
    m_footprint.clear();

    LoadPath(first);
    m_analyticStamps = settings.analyticStamps;
    if (first.m_Records.items.empty()) {
        return false;
    }
    if (!CheckFootprintMemory() || !BuildToolStamp()) {
        return false;
    }
    m_modelTolerance = settings.modelTolerance;
    m_AllowanceTolerance = settings.modelTolerance + m_LengthEpsilon;
    m_refreshInterval = clampRefreshInterval(settings.refreshInterval);
    LoadLevelColours(settings.levelColours, settings.levelValues);
    return AllocateGrid();
}

}  // namespace zmap

/*
 * Finds layer boundaries by feeding moves one at a time to a LayerBoundaryScan, whose state must
 * see the moves in its scan direction's order. With levels, a boundary is the first move at a new
 * Z once the old Z was confirmed. With passes, it is a line that reverses the horizontal
 * direction. Each range function builds a fresh scan, walks the records forward or backward from a
 * start move, and turns the boundaries it meets into a first move and an exclusive end.
 */
#include "toolpath/layer_search.h"

#include <algorithm>
#include <cstddef>

namespace toolpath {
namespace {

// A level counts once its first move has been confirmed by this many more at its Z.
constexpr int kLevelConfirmations = 3;
// A horizontal change of this much or less counts as negative.
constexpr float kDirectionTolerance = 0.00001f;

template <class Records>
const typename Records::value_type* record(const Records& records, std::int32_t index)
{
    // A negative or out-of-range record index gives null, so a move whose record is missing counts
    // as having none.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(index)];
}

bool isStraight(std::int32_t kind) { return kind == nc::kItemRapid || kind == nc::kItemFeed; }

const nc::PathLine* straightLine(const nc::PathRecordsView& records, std::uint32_t move)
{
    const nc::PathItem& item = records.items[move];
    return isStraight(item.kind) ? record(records.lines, item.index) : nullptr;
}

// Levels: the start Z of a straight move or an arc with its record; canned-cycle legs and
// the events take no part.
std::optional<float> levelZ(const nc::PathRecordsView& records, std::uint32_t move)
{
    if (const nc::PathLine* line = straightLine(records, move)) {
        return line->startZ;
    }
    const nc::PathItem& item = records.items[move];
    if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        if (const nc::PathArc* arc = record(records.arcs, item.index)) {
            return arc->startZ;
        }
    }
    return std::nullopt;
}

bool scansBackward(LayerScan scan) { return scan != LayerScan::Forward; }

int layersOf(int interval) { return std::max(1, interval); }

}  // namespace

LayerBoundaryScan::LayerBoundaryScan(const nc::PathRecordsView& records, int pathKind, LayerScan scan)
    : m_records(records), m_passes(pathKind == kPathPasses), m_scan(scan)
{
}

bool LayerBoundaryScan::IsBoundary(std::uint32_t move)
{
    if (move >= m_records.items.size()) {
        return false;
    }
    return m_passes ? IsPassBoundary(move) : IsLevelBoundary(move);
}

bool LayerBoundaryScan::IsLevelBoundary(std::uint32_t move)
{
    // The level becomes established only on the call after the third confirmation. So with Z
    // values 5, 5, 5, 5, 6 the fifth move is the first that can be a boundary.
    if (!m_established && m_confirmed == kLevelConfirmations) {
        m_established = true;
    }
    const std::optional<float> z = levelZ(m_records, move);
    if (!z) {
        if (!m_established) {
            m_confirmed = 0;  // the confirmations must follow one another
        }
        return false;
    }
    if (!m_established) {
        // The first level-bearing move always takes the else branch, since m_level starts empty.
        if (m_level == z) {
            ++m_confirmed;
        } else {
            m_level = z;
            m_confirmed = 0;
        }
        return false;
    }
    // Once a level is established, moves without a Z are skipped without resetting anything.
    bool boundary = *z != *m_level;
    if (!boundary && m_scan == LayerScan::Backward) {
        // Seen backward, the line that leaves the level in Z ends the level before it.
        const nc::PathLine* line = straightLine(m_records, move);
        boundary = line != nullptr && line->endZ != line->startZ;
    }
    if (boundary) {
        m_confirmed = 0;
        m_established = false;
        // The boundary move becomes the first of the new level, which then needs three
        // confirmations again.
        m_level = z;
    }
    return boundary;
}

bool LayerBoundaryScan::IsPassBoundary(std::uint32_t move)
{
    const nc::PathLine* line = straightLine(m_records, move);
    if (line == nullptr) {
        return false;
    }
    const float dx = line->endX - line->startX;
    const float dy = line->endY - line->startY;
    const bool changesX = line->endX != line->startX;
    if (!changesX && line->endY == line->startY) {
        return false;  // a Z-only line takes no part
    }
    // Direction is judged along X whenever X changes, otherwise along Y.
    const bool positive = changesX ? dx > kDirectionTolerance : dy > kDirectionTolerance;
    const bool yOnly = !changesX && line->endZ == line->startZ;
    const bool lastChangedX = m_lastChangedX;
    // Updated before the checks, so the next line sees this one whatever is returned.
    m_lastChangedX = changesX;
    // Seen backward, the step across to the next pass ends the pass after an X move.
    if (scansBackward(m_scan) && yOnly && lastChangedX && m_direction) {
        m_direction.reset();
        return true;
    }
    if (!m_direction) {
        m_direction = positive;
        // After a reset the next line sets the reference, so a boundary line's own direction is
        // never kept. Example, forward: +X, +X, -X makes the third line the boundary, and a fourth
        // line sets the new direction.
        return false;
    }
    if (*m_direction != positive) {
        m_direction.reset();
        return true;
    }
    return false;
}

ShownRange LayerForwardRange(const nc::PathRecordsView& records, int pathKind, std::uint32_t current,
                             ShownRange shown, int interval)
{
    const auto count = static_cast<std::uint32_t>(records.items.size());
    ShownRange range{current, shown.end};
    int layers = layersOf(interval);
    LayerBoundaryScan scan(records, pathKind, LayerScan::Forward);
    for (std::uint32_t move = current; move < count; ++move) {
        if (!scan.IsBoundary(move)) {
            continue;
        }
        // While layers remain, range.first moves up to each boundary passed. Example with levels,
        // interval 2, current 0 and boundaries at 10 and 20: first becomes 10, then the end
        // becomes 19.
        --layers;
        if (layers > 0) {
            range.first = move;
        } else if (pathKind == kPathPasses) {
            range.end = move;
            // layers is now 0 or below, so every later boundary also lands here. Example with
            // passes, interval 2 and boundaries at 10, 11, 15: first becomes 10, end 11 is
            // rejected since 11 - 10 = 1, and end 15 is returned.
            if (move - range.first > 1) {  // a pass of a single move goes on into the next
                return range;
            }
        } else {
            // The move before the boundary leaves the level: it is not shown.
            range.end = move == 0 ? 0 : move - 1;
            return range;
        }
    }
    range.end = count;
    return range;
}

LayerBackwardResult LayerBackwardRange(const nc::PathRecordsView& records, int pathKind, std::uint32_t current,
                                       ShownRange shown, bool firstLayer, int interval)
{
    const auto count = static_cast<std::uint32_t>(records.items.size());
    ShownRange range = shown;
    // Example: shown 20..30, current 25, interval 1. The search starts below end 26, and a
    // boundary at 12 gives 12..26.
    range.end = current != shown.end && !firstLayer ? current + 1 : shown.first;
    range.end = std::min(range.end, count);
    // Happens after a search that set firstLayer, whose range began at 0: the range becomes empty
    // and firstLayer goes back to false.
    if (range.end == 0) {
        range.first = 0;
        return {range, false};
    }
    int layers = layersOf(interval);
    LayerBoundaryScan scan(records, pathKind, LayerScan::Backward);
    // Move 0 is never examined; the unsigned counter stops at 1.
    for (std::uint32_t move = range.end - 1; move >= 1; --move) {
        if (!scan.IsBoundary(move)) {
            continue;
        }
        if (--layers == 0) {
            range.first = move;
            return {range, false};
        }
        // A boundary that does not finish the count pulls the end down to it. So with interval 2
        // and boundaries at 20 and 12, the range is 12..20, only the last layer reached.
        range.end = move;
    }
    // Too few boundaries: the range runs from 0, and firstLayer tells the next call.
    range.first = 0;
    return {range, true};
}

ShownRange FirstLayerRange(const nc::PathRecordsView& records, int pathKind, ShownRange shown)
{
    const auto count = static_cast<std::uint32_t>(records.items.size());
    ShownRange range{0, shown.end};
    LayerBoundaryScan scan(records, pathKind, LayerScan::Forward);
    for (std::uint32_t move = 0; move < count; ++move) {
        if (scan.IsBoundary(move)) {
            range.end = pathKind == kPathPasses || move == 0 ? move : move - 1;
            break;
        }
    }
    return range;
}

ShownRange LastLayerRange(const nc::PathRecordsView& records, int pathKind)
{
    const auto count = static_cast<std::uint32_t>(records.items.size());
    ShownRange range{0, count};
    LayerBoundaryScan scan(records, pathKind, LayerScan::BackwardToEnd);
    // With no moves the loop is skipped and the range stays 0..0; with one move it is 0..1.
    for (std::uint32_t move = count == 0 ? 0 : count - 1; move >= 1; --move) {
        if (scan.IsBoundary(move)) {
            range.first = move;
            break;
        }
    }
    return range;
}

}  // namespace toolpath

/*
 * Sizes and fills the record arrays of a run and hands them over as PathResults. Start stops any
 * page-ahead helper and sizes the four arrays from the line count. For large enough arrays, it
 * starts a helper that faults in the pages of items, lines and arcs; stopAhead and Take end that
 * helper before the arrays change hands.
 */
#include "nc/path_results.h"

#include <new>

namespace nc {

PathCounts PathResults::Counts() const
{
    PathCounts counts;
    counts.items = static_cast<std::int32_t>(items.size());
    counts.lines = static_cast<std::int32_t>(lines.size());
    counts.arcs = static_cast<std::int32_t>(arcs.size());
    counts.matrices = static_cast<std::int32_t>(matrices.size());
    return counts;
}

PathRecorder::PathRecorder(std::int64_t maxCapacity, std::size_t pagesAheadFrom)
    : items(maxCapacity), lines(maxCapacity), arcs(maxCapacity), matrices(maxCapacity), m_pagesAheadFrom(pagesAheadFrom)
{
}

PathRecorder::~PathRecorder() { stopAhead(); }

bool PathRecorder::Start(unsigned lineCount)
{
    stopAhead();
    // Example: 1000 lines give room for 1000 items and 500 lines and arcs each; 15 lines give 15
    // items and 20 of each move kind, since 15 / 2 = 7 is below 10.
    const int n = static_cast<int>(std::min<unsigned>(lineCount, static_cast<unsigned>(kMaxRecordCapacity)));
    const int itemCapacity = n < 10 ? 20 : n;
    const int moveCapacity = n / 2 < 10 ? 20 : n / 2;
    if (items.Start(itemCapacity) && lines.Start(moveCapacity) && arcs.Start(moveCapacity) && matrices.Start(10)) {
        startAhead();
        return true;
    }
    // On any failed start, Take releases whatever the arrays had already started.
    Take();
    return false;
}

void PathRecorder::startAhead()
{
    const std::size_t bytes =
        items.records().mappedBytes() + lines.records().mappedBytes() + arcs.records().mappedBytes();
    if (bytes < m_pagesAheadFrom) {
        return;
    }
    // Matrices are a few records: their writer faults them in itself.
    try {
        m_ahead = std::make_unique<platform::PagesAhead>(3);
    } catch (const std::bad_alloc&) {
        return;  // the run faults its pages in itself
    }
    items.FollowAhead(*m_ahead, 0);
    lines.FollowAhead(*m_ahead, 1);
    arcs.FollowAhead(*m_ahead, 2);
    if (!m_ahead->Start()) {
        stopAhead();
    }
}

void PathRecorder::stopAhead()
{
    if (m_ahead == nullptr) {
        return;
    }
    // The helper is stopped before its populated counts are read, so each array is told a final
    // figure.
    m_ahead->Stop();
    items.LeaveAhead(m_ahead->Populated(0));
    lines.LeaveAhead(m_ahead->Populated(1));
    arcs.LeaveAhead(m_ahead->Populated(2));
    m_ahead.reset();
}

PathResults PathRecorder::Take()
{
    stopAhead();
    PathResults results;
    results.items = items.Take();
    results.lines = lines.Take();
    results.arcs = arcs.Take();
    results.matrices = matrices.Take();
    // Without any line or arc record, the remaining items (tool changes, ends, transform changes)
    // are dropped, so the results hold no items.
    if (results.lines.empty() && results.arcs.empty()) {
        results.items.clear();
    }
    return results;
}

}  // namespace nc

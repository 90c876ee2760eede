#include "nc/path_results.h"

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

PathRecorder::PathRecorder(std::int64_t maxCapacity)
    : items(maxCapacity), lines(maxCapacity), arcs(maxCapacity), matrices(maxCapacity)
{
}

bool PathRecorder::Start(unsigned lineCount)
{
    const int n = static_cast<int>(std::min<unsigned>(lineCount, static_cast<unsigned>(kMaxRecordCapacity)));
    const int itemCapacity = n < 10 ? 20 : n;
    const int moveCapacity = n / 2 < 10 ? 20 : n / 2;
    if (items.Start(itemCapacity) && lines.Start(moveCapacity) && arcs.Start(moveCapacity) && matrices.Start(10)) {
        return true;
    }
    Take();
    return false;
}

PathResults PathRecorder::Take()
{
    PathResults results;
    results.items = items.Take();
    results.lines = lines.Take();
    results.arcs = arcs.Take();
    results.matrices = matrices.Take();
    if (results.lines.empty() && results.arcs.empty()) {
        results.items.clear();
    }
    return results;
}

}  // namespace nc

#pragma once

// The four record arrays of a run: sized from the program's length at the start,
// doubled as the emitters fill them, and handed out whole by move.

#include "nc/path_records.h"
#include "nc/record_block.h"
#include "platform/large_block.h"
#include "platform/pages_ahead.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace nc {

enum class GrowResult { Ok, TooLarge, OutOfMemory };

// What the run tells the user when an array cannot grow; the run then fails and the
// records appended so far stay valid.
inline constexpr const char* kRecordsTooLargeMessage = "文件太大，请拆分成几个小的文件";
inline constexpr const char* kRecordsOutOfMemoryMessage = "内存不足";

// What a run that made no move says, once: the definition's start marker (the %s) was
// never met, or met only after the moves (on line %d, 1-based), or no line moved. The
// built-in reader names the axis (the %s) whose start value it found nowhere, or found
// only behind a G91 or a G28 (first on line %d).
inline constexpr const char* kStartMarkerMissingMessage = "程序中没有找到程序开始符\"%s\"，没有生成刀具轨迹";
inline constexpr const char* kStartMarkerAfterMovesMessage =
    "程序开始符\"%s\"在运动指令之后，行数: %d，开始符之前的程序段不执行，没有生成刀具轨迹";
inline constexpr const char* kNoMotionMessage = "程序中没有运动指令，没有生成刀具轨迹";
inline constexpr const char* kNoStartValueMessage = "程序中没有%s坐标，无法确定刀具的起始位置，没有生成刀具轨迹";
inline constexpr const char* kStartValueOnlyIncrementalMessage =
    "程序中的%s坐标都在增量值编程(G91)之后，行数: %d，无法确定刀具的起始位置，没有生成刀具轨迹";
inline constexpr const char* kStartValueOnlyReturnMessage =
    "程序中的%s坐标都在返回参考点(G28)之后，行数: %d，无法确定刀具的起始位置，没有生成刀具轨迹";

// The largest capacity an array may reach, in records.
inline constexpr std::int64_t kMaxRecordCapacity = 0x7ffffffe;

template <class Record>
class RecordArray {
public:
    explicit RecordArray(std::int64_t maxCapacity = kMaxRecordCapacity) : m_maxCapacity(maxCapacity) {}

    // Empties the array and reserves capacity records; false when they cannot be had.
    // Not while a PagesAhead follows the array.
    bool Start(int capacity)
    {
        m_records = RecordBlock<Record>();
        m_capacity = 0;
        if (!m_records.Reserve(static_cast<std::size_t>(capacity))) {
            return false;
        }
        m_capacity = capacity;
        return true;
    }

    // Doubles the capacity when fewer than free records are left, so that an emitter
    // can append up to free records after one check. TooLarge when doubling would pass
    // the largest capacity; the records in use stay valid in every case.
    GrowResult MakeRoom(int free)
    {
        if (size() >= m_nextMark) [[unlikely]] {
            tellWritten();
        }
        if (size() + free <= m_capacity) {
            return GrowResult::Ok;
        }
        const std::int64_t doubled = std::max<std::int64_t>(2 * static_cast<std::int64_t>(m_capacity), size() + free);
        if (doubled > m_maxCapacity) {
            return GrowResult::TooLarge;
        }
        if (!reserve(static_cast<std::size_t>(doubled))) {
            return GrowResult::OutOfMemory;
        }
        m_capacity = static_cast<int>(doubled);
        return GrowResult::Ok;
    }

    // From now on ahead (as its lane) learns where the block lies and, every kMarkBytes,
    // how far it is written; the block moves only while ahead holds still.
    void FollowAhead(platform::PagesAhead& ahead, std::size_t lane)
    {
        m_ahead = &ahead;
        m_lane = lane;
        m_nextMark = size() + kMarkRecords;
        ahead.Place(lane, m_records.data(), m_records.mappedBytes());
    }
    // After the PagesAhead stopped, having faulted the block in up to populated: gives
    // back the (huge) pages it faulted in past the records in use, and forgets it.
    void LeaveAhead(std::size_t populated)
    {
        const auto huge = [](std::size_t bytes) {
            return (bytes + platform::kHugePageSize - 1) / platform::kHugePageSize * platform::kHugePageSize;
        };
        const std::size_t keep = huge(m_records.bytesInUse());
        const std::size_t end = std::min(huge(populated), m_records.mappedBytes());
        if (keep < end) {
            platform::releasePagesFrom(m_records.data(), end, keep);
        }
        m_ahead = nullptr;
        m_nextMark = kNoMark;
    }

    // The index of the appended record; the caller made room first.
    int Append(const Record& record)
    {
        m_records.push_back(record);
        return size() - 1;
    }

    int size() const { return static_cast<int>(m_records.size()); }
    int capacity() const { return m_capacity; }
    const Record& operator[](int index) const { return m_records[static_cast<std::size_t>(index)]; }
    Record& operator[](int index) { return m_records[static_cast<std::size_t>(index)]; }
    const RecordBlock<Record>& records() const { return m_records; }
    void Clear() { m_records.clear(); }

    // Hands the records out and leaves the array empty, without capacity. Not while a
    // PagesAhead follows the array.
    RecordBlock<Record> Take()
    {
        m_capacity = 0;
        return std::exchange(m_records, {});
    }

private:
    // How often the writer's position is told: often enough for a lead of a few
    // megabytes, rarely enough to cost nothing per record.
    static constexpr std::size_t kMarkBytes = std::size_t{1} << 20;
    static constexpr int kMarkRecords = static_cast<int>(std::max<std::size_t>(1, kMarkBytes / sizeof(Record)));
    static constexpr int kNoMark = std::numeric_limits<int>::max();

    void tellWritten()
    {
        m_ahead->Written(m_lane, m_records.bytesInUse());
        m_nextMark = size() + kMarkRecords;
    }
    bool reserve(std::size_t capacity)
    {
        if (m_ahead == nullptr) {
            return m_records.Reserve(capacity);
        }
        const std::unique_lock still = m_ahead->HoldStill();
        const bool reserved = m_records.Reserve(capacity);
        m_ahead->Place(m_lane, m_records.data(), m_records.mappedBytes());
        return reserved;
    }

    RecordBlock<Record> m_records;
    int m_capacity = 0;
    std::int64_t m_maxCapacity;
    platform::PagesAhead* m_ahead = nullptr;
    std::size_t m_lane = 0;
    int m_nextMark = kNoMark;  // size at which m_ahead is next told
};

// Record arrays that start this large together (bytes) are faulted in ahead of their
// writer (platform::PagesAhead); below it a run is over before a thread for that pays.
inline constexpr std::size_t kPagesAheadFrom = std::size_t{16} << 20;

// What a run hands to its consumer: four plain arrays it owns and frees.
struct PathResults {
    RecordBlock<PathItem> items;
    RecordBlock<PathLine> lines;
    RecordBlock<PathArc> arcs;
    RecordBlock<PathMatrix> matrices;

    PathCounts Counts() const;
    PathRecordsView View() const
    {
        return {{items.data(), items.size()}, {lines.data(), lines.size()}, {arcs.data(), arcs.size()},
                {matrices.data(), matrices.size()}};
    }
};

// The arrays a run appends to. While the run lasts, the pages of its items, lines and
// arcs are faulted in ahead of it on a thread of their own (when they start at
// pagesAheadFrom bytes or more); that thread has ended when the arrays are handed out or
// the recorder is gone.
class PathRecorder {
public:
    explicit PathRecorder(std::int64_t maxCapacity = kMaxRecordCapacity, std::size_t pagesAheadFrom = kPagesAheadFrom);
    ~PathRecorder();
    PathRecorder(const PathRecorder&) = delete;
    PathRecorder& operator=(const PathRecorder&) = delete;

    // Capacities from the number of program lines n: items n, lines and arcs n/2 (at
    // least 20 where those fall below 10), transforms 10. False when they cannot be had;
    // the arrays are then released.
    bool Start(unsigned lineCount);

    RecordArray<PathItem> items;
    RecordArray<PathLine> lines;
    RecordArray<PathArc> arcs;
    RecordArray<PathMatrix> matrices;

    // Room for a move or a canned cycle (three lines and three items) or a return to the
    // reference point: ten free records; transforms grow only when full.
    static constexpr int kMoveReserve = 10;
    static constexpr int kMatrixReserve = 1;

    // Hands out all four arrays. A run with neither a line nor an arc record hands out
    // no items (tool changes and program ends alone draw nothing).
    PathResults Take();

private:
    void startAhead();
    void stopAhead();

    std::size_t m_pagesAheadFrom;
    std::unique_ptr<platform::PagesAhead> m_ahead;
};

}  // namespace nc

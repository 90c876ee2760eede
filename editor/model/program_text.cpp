#include "editor/model/program_text.h"

#include "editor/model/line_strings.h"
#include "editor/model/text_fingerprint.h"
#include "platform/large_block.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>
#include <new>
#include <optional>
#include <stdexcept>

namespace editor {
namespace {

// Chunk sizes: a chunk is filled to about kTargetBytes (or kTargetLines lines); an edit
// repacks the lines it changed with the small pieces of the chunks it cut, splitting them
// only beyond twice the target, and merges a region that is small with a small neighbour.
constexpr std::size_t kTargetBytes = 64 * 1024;
constexpr std::size_t kTargetLines = 4096;
constexpr std::size_t kMaxBytes = 2 * kTargetBytes;
constexpr std::size_t kMaxLines = 2 * kTargetLines;
constexpr std::size_t kSmallBytes = kTargetBytes / 4;
constexpr std::size_t kSmallLines = kTargetLines / 4;

// Below both sizes of a grain a run of lines is small: an edit keeps the pieces of the
// chunks it cuts that are not small where they are, and a small region it packs takes a
// small neighbour along, so no two small chunks lie side by side.
struct Grain {
    std::size_t bytes;
    std::size_t lines;
    bool small(std::size_t runBytes, std::size_t runLines) const { return runBytes < bytes && runLines < lines; }
};
constexpr Grain kCoarse{kSmallBytes, kSmallLines};
// A keystroke cuts finer: it copies the lines it changes and pieces of under 2 KB beside
// them, not up to 16 KB from a chunk no edit has read yet (cold memory, copied to fresh
// pages), so a key at a new place costs what one nearby does.
constexpr Grain kFine{2 * 1024, 128};
// Fine cuts add up to two chunks a key. While the text holds more chunks than this many
// times the chunks of a text packed full, plus a few, a key cuts nothing: it repacks the
// chunk it lands in and merges small neighbours, so the number stays bounded (finding a
// line and an edit's bookkeeping grow with it).
constexpr std::size_t kFineChunkFactor = 4;
constexpr std::size_t kFineChunkExtra = 1024;
constexpr Grain kWhole{std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()};

// The reserve edits build their chunks in: renewed when less is left than the largest
// chunk an edit packs (its bytes and line ends) takes; a few such chunks fit in one.
constexpr std::size_t kSpareLow = kMaxBytes + kMaxLines * sizeof(std::uint32_t) + alignof(std::uint32_t);
constexpr std::size_t kSpareBytes = 4 * kSpareLow;
// Reserves given back are kept for reuse, up to this many, rather than unmapped where the
// user waits (an undo that drops a reserve's last chunk).
constexpr std::size_t kKeptSpares = 2;
// Edits that add at least a page of text are large: they build their chunks in the
// reserve (a paste of a thousand short lines is one; a keystroke is not).
constexpr std::size_t kLargeEditBytes = 4096;
// Line views kept between edits, at most (a megabyte); the array of a larger edit is
// given back after it.
constexpr std::size_t kKeptViews = 64 * 1024;

}  // namespace

namespace {

// A chunk's own storage, built by appending lines. Lines that lie next to each other in
// memory (those of a chunk being repacked) are copied as one run.
struct OwnedChunk {
    std::string bytes;
    std::vector<std::uint32_t> ends;
    std::uint32_t longest = 0;

    void append(std::string_view text)
    {
        if (ends.empty() || text.size() > ends[longest] - (longest == 0 ? 0 : ends[longest - 1])) {
            longest = static_cast<std::uint32_t>(ends.size());
        }
        if (!text.empty()) {
            if (runSize > 0 && runStart + runSize == text.data()) {
                runSize += text.size();
            } else {
                flush();
                runStart = text.data();
                runSize = text.size();
            }
        }
        ends.push_back(static_cast<std::uint32_t>(bytes.size() + runSize));
    }
    std::size_t size() const { return bytes.size() + runSize; }
    // Copies the run not yet copied; the lines appended must stay alive until then.
    void flush()
    {
        bytes.append(runStart, runSize);
        runSize = 0;
    }

private:
    const char* runStart = nullptr;
    std::size_t runSize = 0;
};

}  // namespace

CProgramText::ViewScratch::Hold::~Hold()
{
    if (m_views.capacity() > kKeptViews) {
        std::vector<std::string_view>().swap(m_views);
    } else {
        m_views.clear();
    }
}

CProgramText::CProgramText(TextLimits limits) : m_limits(limits) { renewVersion(); }

void CProgramText::renewVersion()
{
    static std::atomic<std::uint64_t> last{0};
    m_version = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

CProgramText::Chunk CProgramText::Chunk::slice(std::size_t from, std::size_t to) const
{
    Chunk part;
    part.owner = owner;
    part.bytes = bytes;
    part.ends = ends + from;
    part.count = static_cast<std::uint32_t>(to - from);
    part.start = offset(from);
    // The chunk's first longest line is the slice's when the slice holds it: every line
    // before it is shorter. Otherwise the slice's lines are measured.
    if (longest >= from && longest < to) {
        part.longest = static_cast<std::uint32_t>(longest - from);
        return part;
    }
    std::size_t longestLength = 0;
    for (std::uint32_t i = 0; i < part.count; ++i) {
        const std::size_t length = part.line(i).size();
        if (i == 0 || length > longestLength) {
            part.longest = i;
            longestLength = length;
        }
    }
    return part;
}

std::pair<std::size_t, std::size_t> CProgramText::locate(std::size_t index) const
{
    const auto it = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), index);
    const auto chunk = static_cast<std::size_t>(it - m_firstLine.begin()) - 1;
    return {chunk, index - m_firstLine[chunk]};
}

std::string_view CProgramText::Line(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_lineCount) {
        return {};
    }
    const auto [chunk, local] = locate(static_cast<std::size_t>(index));
    return m_chunks[chunk].line(local);
}

std::string_view CProgramText::Line(int index, std::size_t& chunkHint) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_lineCount) {
        return {};
    }
    const auto at = static_cast<std::size_t>(index);
    // The hinted chunk or the one after it; any other line is searched for.
    for (std::size_t chunk = chunkHint; chunk < m_chunks.size() && chunk <= chunkHint + 1; ++chunk) {
        const std::size_t first = m_firstLine[chunk];
        if (at >= first && at - first < m_chunks[chunk].lineCount()) {
            chunkHint = chunk;
            return m_chunks[chunk].line(at - first);
        }
    }
    const auto [chunk, local] = locate(at);
    chunkHint = chunk;
    return m_chunks[chunk].line(local);
}

std::string CProgramText::LineWithCrLf(int index) const
{
    const std::string_view text = Line(index);
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text);
    line.append("\r\n");
    return line;
}

bool CProgramText::IsValidPosition(TextPosition p) const
{
    return p.line >= 0 && static_cast<std::size_t>(p.line) < m_lineCount && p.column >= -1 &&
           p.column <= LastColumn(p.line);
}

void CProgramText::renumberRegion(std::size_t from, std::size_t to, std::size_t shift)
{
    std::size_t first = from == 0 ? 0 : m_firstLine[from - 1] + m_chunks[from - 1].lineCount();
    for (std::size_t c = from; c < to; ++c) {
        m_firstLine[c] = first;
        first += m_chunks[c].lineCount();
    }
    // The chunks after the region keep their lines: their numbers move by what the edit
    // added (unsigned, so a removal wraps around to the same sums).
    for (std::size_t c = to; c < m_firstLine.size(); ++c) {
        m_firstLine[c] += shift;
    }
}

void CProgramText::packInto(std::vector<Chunk>& out, std::vector<std::string_view>& lines, bool fromSpare)
{
    std::size_t total = 0;
    for (std::string_view line : lines) {
        total += line.size();
    }
    std::size_t parts = 1;
    if (total > kMaxBytes || lines.size() > kMaxLines) {
        parts = std::max((total + kTargetBytes - 1) / kTargetBytes, (lines.size() + kTargetLines - 1) / kTargetLines);
    }
    const std::size_t bytesPerPart = total / parts + 1;
    const std::size_t linesPerPart = lines.size() / parts + 1;
    std::size_t begin = 0;
    while (begin < lines.size()) {
        // A part takes lines while they fit its share (at least one line).
        std::size_t end = begin;
        std::size_t bytes = 0;
        while (end < lines.size() &&
               (end == begin || (bytes + lines[end].size() <= bytesPerPart && end - begin < linesPerPart))) {
            bytes += lines[end].size();
            ++end;
        }
        const std::span<const std::string_view> part(lines.data() + begin, end - begin);
        if (std::optional<Chunk> carved = fromSpare ? carveSpare(part, bytes) : std::nullopt) {
            out.push_back(std::move(*carved));
        } else {
            auto owned = std::make_shared<OwnedChunk>();
            owned->bytes.reserve(bytes);
            owned->ends.reserve(part.size());
            for (std::string_view line : part) {
                owned->append(line);
            }
            owned->flush();
            Chunk chunk;
            chunk.bytes = owned->bytes.data();
            chunk.ends = owned->ends.data();
            chunk.count = static_cast<std::uint32_t>(owned->ends.size());
            chunk.longest = owned->longest;
            chunk.owner = std::move(owned);
            out.push_back(std::move(chunk));
        }
        begin = end;
    }
}

std::optional<CProgramText::Chunk> CProgramText::carveSpare(std::span<const std::string_view> lines, std::size_t bytes)
{
    const std::size_t align = alignof(std::uint32_t);
    const std::size_t endsAt = (m_spare.used + bytes + align - 1) / align * align;
    const std::size_t need = endsAt + lines.size() * sizeof(std::uint32_t);
    if (!m_spare.block || need > m_spare.size) {
        return std::nullopt;
    }
    char* text = m_spare.block.get() + m_spare.used;
    auto* ends = reinterpret_cast<std::uint32_t*>(m_spare.block.get() + endsAt);
    Chunk chunk;
    std::size_t longestLength = 0;
    std::uint32_t at = 0;
    // Lines next to each other in memory (those of a chunk being repacked) go as one copy.
    const char* runStart = nullptr;
    std::size_t runSize = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (i == 0 || line.size() > longestLength) {
            chunk.longest = static_cast<std::uint32_t>(i);
            longestLength = line.size();
        }
        if (!line.empty()) {
            if (runSize > 0 && runStart + runSize == line.data()) {
                runSize += line.size();
            } else {
                if (runSize > 0) {
                    std::memcpy(text + at - runSize, runStart, runSize);
                }
                runStart = line.data();
                runSize = line.size();
            }
        }
        at += static_cast<std::uint32_t>(line.size());
        ends[i] = at;
    }
    if (runSize > 0) {
        std::memcpy(text + at - runSize, runStart, runSize);
    }
    chunk.owner = m_spare.block;
    chunk.bytes = text;
    chunk.ends = ends;
    chunk.count = static_cast<std::uint32_t>(lines.size());
    m_spare.used = need;
    return chunk;
}

bool CProgramText::SpareLow() const { return SpareLeft() < kSpareLow; }

bool CProgramText::PrepareSpare()
{
    if (!SpareLow()) {
        return false;
    }
    // One shelf for every text: a reserve whose chunks are all gone serves the next.
    static platform::ReadyBlocks blocks(kSpareBytes, kKeptSpares);
    std::shared_ptr<char> block = blocks.take();
    if (!block) {
        return false;
    }
    m_spare.block = std::move(block);
    m_spare.size = blocks.size();
    m_spare.used = 0;
    return true;
}

TextError CProgramText::ReplaceLines(int first, int count, std::span<const std::string_view> texts)
{
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) > m_lineCount ||
        static_cast<std::size_t>(count) > m_lineCount - static_cast<std::size_t>(first)) {
        return TextError::InvalidPosition;
    }
    const auto newCount = static_cast<std::int64_t>(m_lineCount) - count + static_cast<std::int64_t>(texts.size());
    if (newCount > m_limits.maxLines) {
        return TextError::TooLarge;
    }
    std::size_t addedBytes = 0;
    for (std::string_view text : texts) {
        if (static_cast<std::int64_t>(text.size()) > m_limits.maxLineBytes) {
            return TextError::TooLarge;
        }
        addedBytes += text.size();
    }
    if (count == 0 && texts.empty()) {
        return TextError::None;
    }
    try {
        // The region of chunks to repack and the lines it will hold; the new chunks are
        // built completely before the old ones are touched.
        std::size_t firstChunk = 0;
        std::size_t lastChunk = 0;  // exclusive
        const ViewScratch::Hold region = m_regionLines.hold();
        std::vector<std::string_view>& lines = region.views();
        std::size_t removedBytes = 0;
        std::optional<Chunk> headSlice;
        std::optional<Chunk> tailSlice;
        if (!m_chunks.empty()) {
            const std::size_t begin = static_cast<std::size_t>(first);
            const std::size_t end = begin + static_cast<std::size_t>(count);
            std::size_t beginLocal = 0;
            if (begin < m_lineCount) {
                std::tie(firstChunk, beginLocal) = locate(begin);
            } else {
                firstChunk = m_chunks.size() - 1;
                beginLocal = m_chunks[firstChunk].lineCount();
            }
            std::size_t endChunk = firstChunk;
            std::size_t endLocal = beginLocal;
            if (count > 0) {
                std::tie(endChunk, endLocal) = locate(end - 1);
                ++endLocal;
            }
            lastChunk = endChunk + 1;
            const Chunk& head = m_chunks[firstChunk];
            const Chunk& tail = m_chunks[endChunk];
            // The removed lines' bytes: the region's chunks less the kept head and tail.
            for (std::size_t c = firstChunk; c <= endChunk; ++c) {
                removedBytes += m_chunks[c].byteSize();
            }
            removedBytes -= (head.offset(beginLocal) - head.offset(0)) + (tail.offset(tail.lineCount()) - tail.offset(endLocal));
            // An edit keeps the pieces of the chunks it cuts that are not small where they
            // are instead of copying them: it costs what it adds and the small pieces
            // beside it, not what it cuts. A keystroke in a loaded chunk thus copies a few
            // lines, not the whole chunk (cold memory, and fresh pages to write).
            const bool large = addedBytes >= kLargeEditBytes || removedBytes >= kLargeEditBytes;
            const std::size_t packedFull = std::max(m_lineCount / kTargetLines, m_textBytes / kTargetBytes);
            const bool fine = m_chunks.size() < kFineChunkFactor * packedFull + kFineChunkExtra;
            // What is too small to be kept as a slice, and what a small region takes along.
            const Grain sliceGrain = large ? kCoarse : fine ? kFine : kWhole;
            const Grain mergeGrain = !large && fine ? kFine : kCoarse;
            const auto worthSlicing = [&](const Chunk& chunk, std::size_t from, std::size_t to) {
                return from < to && !sliceGrain.small(chunk.offset(to) - chunk.offset(from), to - from);
            };
            if (worthSlicing(head, 0, beginLocal)) {
                headSlice = head.slice(0, beginLocal);
            }
            if (worthSlicing(tail, endLocal, tail.lineCount())) {
                tailSlice = tail.slice(endLocal, tail.lineCount());
            }
            // Grown by half at a time, so the kept array settles at the size edits need.
            const std::size_t lineViews =
                (headSlice ? 0 : beginLocal) + texts.size() + (tailSlice ? 0 : tail.lineCount() - endLocal);
            if (lineViews > lines.capacity()) {
                lines.reserve(std::max(lineViews, lines.capacity() + lines.capacity() / 2));
            }
            for (std::size_t i = 0; !headSlice && i < beginLocal; ++i) {
                lines.push_back(head.line(i));
            }
            lines.insert(lines.end(), texts.begin(), texts.end());
            for (std::size_t i = endLocal; !tailSlice && i < tail.lineCount(); ++i) {
                lines.push_back(tail.line(i));
            }
            // A region that is small takes a small neighbour along on either side (copying
            // a large one would cost what slicing saved), so chunks do not fragment.
            std::size_t regionBytes = 0;
            for (std::string_view line : lines) {
                regionBytes += line.size();
            }
            if (!tailSlice && kCoarse.small(regionBytes, lines.size()) && lastChunk < m_chunks.size() &&
                mergeGrain.small(m_chunks[lastChunk].byteSize(), m_chunks[lastChunk].lineCount())) {
                const Chunk& next = m_chunks[lastChunk];
                for (std::size_t i = 0; i < next.lineCount(); ++i) {
                    lines.push_back(next.line(i));
                }
                regionBytes += next.byteSize();
                ++lastChunk;
            }
            if (!headSlice && kCoarse.small(regionBytes, lines.size()) && firstChunk > 0 &&
                mergeGrain.small(m_chunks[firstChunk - 1].byteSize(), m_chunks[firstChunk - 1].lineCount())) {
                const Chunk& previous = m_chunks[firstChunk - 1];
                lines.insert(lines.begin(), previous.lineCount(), std::string_view());
                for (std::size_t i = 0; i < previous.lineCount(); ++i) {
                    lines[i] = previous.line(i);
                }
                --firstChunk;
            }
        } else {
            lines.assign(texts.begin(), texts.end());
        }
        std::vector<Chunk> packed;
        if (headSlice) {
            packed.push_back(std::move(*headSlice));
        }
        // Only an edit that adds text needs fresh memory: one that changes a line or takes
        // lines away builds chunks in place of those it drops, in memory the allocator has
        // had written before.
        packInto(packed, lines, addedBytes >= kLargeEditBytes);
        if (tailSlice) {
            packed.push_back(std::move(*tailSlice));
        }

        // Nothing below allocates except the reserves, which leave everything as it was
        // when they fail. They grow the arrays by half at a time: reserving the exact size
        // would move every chunk (into fresh memory) at each edit that adds one.
        const std::size_t removedChunks = lastChunk - firstChunk;
        const std::size_t newSize = m_chunks.size() - removedChunks + packed.size();
        const auto reserveFor = [newSize](auto& array) {
            if (newSize > array.capacity()) {
                array.reserve(std::max(newSize, array.capacity() + array.capacity() / 2));
            }
        };
        reserveFor(m_chunks);
        reserveFor(m_firstLine);
        reserveFor(m_longestLengths);
        // The new chunks take the old ones' places; only the difference in number moves
        // the chunks after them, once.
        const std::size_t reused = std::min(removedChunks, packed.size());
        const auto at = [](auto& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
        std::move(packed.begin(), at(packed, reused), at(m_chunks, firstChunk));
        if (packed.size() > removedChunks) {
            m_chunks.insert(at(m_chunks, firstChunk + reused), std::make_move_iterator(at(packed, reused)),
                            std::make_move_iterator(packed.end()));
            m_firstLine.insert(at(m_firstLine, firstChunk + reused), packed.size() - removedChunks, 0);
            m_longestLengths.insert(at(m_longestLengths, firstChunk + reused), packed.size() - removedChunks, 0);
        } else {
            m_chunks.erase(at(m_chunks, firstChunk + reused), at(m_chunks, lastChunk));
            m_firstLine.erase(at(m_firstLine, firstChunk + reused), at(m_firstLine, lastChunk));
            m_longestLengths.erase(at(m_longestLengths, firstChunk + reused), at(m_longestLengths, lastChunk));
        }
        for (std::size_t c = firstChunk; c < firstChunk + packed.size(); ++c) {
            m_longestLengths[c] = m_chunks[c].longestLength();
        }
        const std::size_t oldCount = m_lineCount;
        m_lineCount = static_cast<std::size_t>(newCount);
        m_textBytes = m_textBytes - removedBytes + addedBytes;
        renumberRegion(firstChunk, firstChunk + packed.size(), m_lineCount - oldCount);
        renewVersion();
        if (m_lineCount == 0) {
            m_longestLine = 0;
        } else if (static_cast<std::size_t>(m_longestLine) >= m_lineCount) {
            m_longestLine = static_cast<int>(m_lineCount) - 1;
        }
        return TextError::None;
    } catch (const std::bad_alloc&) {
        return TextError::OutOfMemory;
    } catch (const std::length_error&) {
        return TextError::OutOfMemory;
    }
}

TextError CProgramText::SetLine(int index, std::string_view text)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_lineCount) {
        return TextError::InvalidPosition;
    }
    return ReplaceLines(index, 1, std::span<const std::string_view>(&text, 1));
}

TextError CProgramText::InsertLines(int before, std::span<const std::string_view> texts)
{
    return ReplaceLines(before, 0, texts);
}

TextError CProgramText::EraseLines(int first, int count) { return ReplaceLines(first, count, {}); }

void CProgramText::Clear()
{
    renewVersion();
    m_chunks.clear();
    m_firstLine.clear();
    m_longestLengths.clear();
    m_lineCount = 0;
    m_textBytes = 0;
    m_longestLine = 0;
    m_longestLen = 0;
}

std::uint64_t CProgramText::Fingerprint() const
{
    // The texts run back to back in each chunk, so they are fed a chunk at a time; the
    // line lengths go to a second stream, so that where the lines break counts too.
    StreamFingerprint texts;
    StreamFingerprint lengths;
    std::array<std::uint32_t, 1024> batch{};
    std::size_t batched = 0;
    const auto flush = [&] {
        lengths.add(std::string_view(reinterpret_cast<const char*>(batch.data()), batched * sizeof(std::uint32_t)));
        batched = 0;
    };
    for (const Chunk& chunk : m_chunks) {
        texts.add(std::string_view(chunk.bytes + chunk.start, chunk.byteSize()));
        std::uint32_t start = chunk.start;
        for (std::size_t i = 0; i < chunk.lineCount(); ++i) {
            batch[batched++] = chunk.ends[i] - start;
            start = chunk.ends[i];
            if (batched == batch.size()) {
                flush();
            }
        }
    }
    flush();
    StreamFingerprint both;
    const std::array<std::uint64_t, 3> parts{texts.finish(), lengths.finish(), m_lineCount};
    both.add(std::string_view(reinterpret_cast<const char*>(parts.data()), sizeof parts));
    return both.finish();
}

void CProgramText::MeasureLine(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_lineCount) {
        return;
    }
    const auto length = static_cast<std::uint32_t>(LineByteLength(index));
    if (length > m_longestLen) {
        m_longestLen = length;
        m_longestLine = index;
    }
}

void CProgramText::RemeasureAll()
{
    m_longestLen = 0;
    if (m_lineCount == 0) {
        m_longestLine = 0;
        return;
    }
    // Each chunk knows its first longest line; the first chunk with the longest wins.
    std::uint32_t best = 0;
    for (const std::uint32_t length : m_longestLengths) {
        best = std::max(best, length);
    }
    const auto bestChunk = static_cast<std::size_t>(std::find(m_longestLengths.begin(), m_longestLengths.end(), best) -
                                                    m_longestLengths.begin());
    m_longestLine = static_cast<int>(m_firstLine[bestChunk] + m_chunks[bestChunk].longest);
    m_longestLen = static_cast<std::uint32_t>(best + 2);
}

std::optional<std::string> CProgramText::ExtractText(TextPosition a, TextPosition b, TextError* error) const
{
    auto fail = [&](TextError e) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = e;
        }
        return std::nullopt;
    };
    if (error != nullptr) {
        *error = TextError::None;
    }
    if (!IsValidPosition(a) || !IsValidPosition(b)) {
        return fail(TextError::InvalidPosition);
    }
    try {
        if (a.line == b.line) {
            const auto from = static_cast<std::size_t>(std::min(a.column, b.column) + 1);
            const auto count = static_cast<std::size_t>(std::abs(b.column - a.column));
            return std::string(Line(a.line).substr(from, count));
        }
        const TextPosition top = a.line < b.line ? a : b;
        const TextPosition bottom = a.line < b.line ? b : a;
        std::int64_t size = 0;
        size += static_cast<std::int64_t>(Line(top.line).size()) - (top.column + 1) + 2;
        for (int i = top.line + 1; i < bottom.line; ++i) {
            size += LineByteLength(i);
            if (size > m_limits.maxJoinedBytes) {
                return fail(TextError::TooLarge);
            }
        }
        size += bottom.column + 1;
        if (size > m_limits.maxJoinedBytes) {
            return fail(TextError::TooLarge);
        }
        std::string out;
        out.reserve(static_cast<std::size_t>(size));
        out.append(Line(top.line).substr(static_cast<std::size_t>(top.column + 1)));
        out.append("\r\n");
        for (int i = top.line + 1; i < bottom.line; ++i) {
            out.append(Line(i));
            out.append("\r\n");
        }
        out.append(Line(bottom.line).substr(0, static_cast<std::size_t>(bottom.column + 1)));
        return out;
    } catch (const std::bad_alloc&) {
        return fail(TextError::OutOfMemory);
    }
}

std::optional<TextPosition> CProgramText::DeleteRange(TextPosition a, TextPosition b, TextError* error)
{
    auto fail = [&](TextError e) -> std::optional<TextPosition> {
        if (error != nullptr) {
            *error = e;
        }
        return std::nullopt;
    };
    if (error != nullptr) {
        *error = TextError::None;
    }
    if (a == b || !IsValidPosition(a) || !IsValidPosition(b)) {
        return fail(TextError::InvalidPosition);
    }
    try {
        const TextPosition top = a.line < b.line || (a.line == b.line && a.column < b.column) ? a : b;
        const TextPosition bottom = top == a ? b : a;
        const std::string_view topText = Line(top.line);
        const std::string_view bottomText = Line(bottom.line);
        std::string joined;
        joined.reserve(static_cast<std::size_t>(top.column + 1) + bottomText.size() -
                       static_cast<std::size_t>(bottom.column + 1));
        joined.append(topText.substr(0, static_cast<std::size_t>(top.column + 1)));
        joined.append(bottomText.substr(static_cast<std::size_t>(bottom.column + 1)));
        const std::string_view view(joined);
        if (const TextError e = ReplaceLines(top.line, bottom.line - top.line + 1, std::span(&view, 1));
            e != TextError::None) {
            return fail(e);
        }
        return top;
    } catch (const std::bad_alloc&) {
        return fail(TextError::OutOfMemory);
    }
}

std::optional<TextPosition> CProgramText::InsertText(TextPosition at, std::string_view text, TextError* error)
{
    auto fail = [&](TextError e) -> std::optional<TextPosition> {
        if (error != nullptr) {
            *error = e;
        }
        return std::nullopt;
    };
    if (error != nullptr) {
        *error = TextError::None;
    }
    text = text.substr(0, text.find('\0'));
    if (text.empty()) {
        return fail(TextError::None);
    }
    if (!IsValidPosition(at)) {
        return fail(TextError::InvalidPosition);
    }
    try {
        const ViewScratch::Hold held = m_insertPieces.hold();
        std::vector<std::string_view>& pieces = held.views();
        bool endsInBreak = false;
        for (std::size_t p = 0; p < text.size(); ++p) {
            const LineSpan span = NextLineSpan(text, p);
            pieces.push_back(span.text);
            // The splitter alone tells a line break (CR LF, LF or a lone CR) from the text's end.
            endsInBreak = span.text.data() + span.text.size() != text.data() + text.size();
            p = span.last;
        }
        // A text that ends with a line break keeps it.
        if (endsInBreak) {
            pieces.emplace_back();
        }
        const std::string_view line = Line(at.line);
        const auto split = static_cast<std::size_t>(at.column + 1);
        if (pieces.size() == 1) {
            std::string changed;
            changed.reserve(line.size() + pieces[0].size());
            changed.append(line.substr(0, split));
            changed.append(pieces[0]);
            changed.append(line.substr(split));
            const std::string_view view(changed);
            if (const TextError e = ReplaceLines(at.line, 1, std::span(&view, 1)); e != TextError::None) {
                return fail(e);
            }
            return TextPosition{at.line, at.column + static_cast<int>(pieces[0].size())};
        }
        std::string head;
        head.reserve(split + pieces.front().size());
        head.append(line.substr(0, split));
        head.append(pieces.front());
        std::string last;
        last.reserve(pieces.back().size() + line.size() - split);
        last.append(pieces.back());
        last.append(line.substr(split));
        const int endColumn = static_cast<int>(pieces.back().size()) - 1;
        pieces.front() = head;
        pieces.back() = last;
        if (const TextError e = ReplaceLines(at.line, 1, pieces); e != TextError::None) {
            return fail(e);
        }
        return TextPosition{at.line + static_cast<int>(pieces.size()) - 1, endColumn};
    } catch (const std::bad_alloc&) {
        return fail(TextError::OutOfMemory);
    }
}

void CProgramText::AdoptLoaded(std::shared_ptr<const void> owner, std::vector<LoadedChunk> chunks)
{
    Clear();
    m_chunks.reserve(chunks.size());
    m_firstLine.reserve(chunks.size());
    m_longestLengths.reserve(chunks.size());
    for (const LoadedChunk& loaded : chunks) {
        if (loaded.count == 0) {
            continue;
        }
        Chunk chunk;
        chunk.owner = owner;
        chunk.bytes = loaded.bytes;
        chunk.ends = loaded.ends;
        chunk.count = loaded.count;
        chunk.longest = loaded.longest;
        m_firstLine.push_back(m_lineCount);
        m_longestLengths.push_back(chunk.longestLength());
        m_lineCount += chunk.count;
        m_textBytes += chunk.byteSize();
        m_chunks.push_back(std::move(chunk));
    }
}

}  // namespace editor

#pragma once

// The text of one NC program as an array of lines. Lines are GBK bytes without their line
// end; every reader sees each line followed by CR LF (its "byte length" is its text length
// + 2). The lines live in chunks of a few tens of kilobytes, each holding its lines' bytes
// back to back with one end offset per line, so a 100 MB program costs little more than
// its bytes and an edit rebuilds a few kilobytes around the lines it changes (the rest of
// the chunks it cuts stays where it is), never the whole array.

#include "editor/model/text_position.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The sizes beyond which an operation is refused (the text stays as it was).
struct TextLimits {
    std::int64_t maxLines = 1'000'000'000;
    // A line's text must leave room for its CR LF NUL in a 32-bit signed column.
    std::int64_t maxLineBytes = 2'147'483'647 - 3;
    // Text joined into one block (a copy, a save, a snapshot).
    std::int64_t maxJoinedBytes = 1'000'000'000;

    bool operator==(const TextLimits&) const = default;
};

enum class TextError {
    None,
    InvalidPosition,  // a position outside the text
    TooLarge,         // a limit of TextLimits would be passed
    OutOfMemory,
};

class CProgramText {
public:
    explicit CProgramText(TextLimits limits = {});

    const TextLimits& Limits() const { return m_limits; }

    int GetLineCount() const { return static_cast<int>(m_lineCount); }
    bool IsEmpty() const { return m_lineCount == 0; }
    // The text of line index without its line end; valid until the next change.
    std::string_view Line(int index) const;
    // The same text, found from a hint: the chunk where a line was last found, which the
    // call updates. Reading the lines in order then finds each without a search.
    std::string_view Line(int index, std::size_t& chunkHint) const;
    // The line followed by CR LF, as the line functions take it.
    std::string LineWithCrLf(int index) const;
    // Text length + 2.
    int LineByteLength(int index) const { return static_cast<int>(Line(index).size()) + 2; }
    // The column after the last byte of the line (byte length - 3).
    int LastColumn(int index) const { return static_cast<int>(Line(index).size()) - 1; }
    bool IsValidPosition(TextPosition p) const;

    // How many chunks the lines are stored in (what the cost of finding a line and of an
    // edit that adds or drops a chunk grows with).
    std::size_t ChunkCount() const { return m_chunks.size(); }

    // Visits every line in order (faster than indexing line by line).
    template <class Visitor>
    void ForEachLine(Visitor&& visit) const;

    // A stamp of the text as it is: every change gives one that no text in the process
    // had before, so whatever was worked out from the lines holds while it stays the same.
    std::uint64_t Version() const { return m_version; }

    // A fingerprint of the lines and their texts: equal for equal texts however they
    // were edited; a change gives another value but for a chance of 2^-64.
    std::uint64_t Fingerprint() const;

    // Every line followed by CR LF, the bytes a saved file holds.
    std::int64_t JoinedSize() const { return static_cast<std::int64_t>(m_textBytes) + 2 * static_cast<std::int64_t>(m_lineCount); }

    // Replaces count lines from first by the given texts (without line ends). Every edit
    // comes down to this; on failure nothing has changed.
    TextError ReplaceLines(int first, int count, std::span<const std::string_view> texts);
    TextError SetLine(int index, std::string_view text);
    TextError InsertLines(int before, std::span<const std::string_view> texts);
    TextError EraseLines(int first, int count);
    void Clear();

    // The text between two positions, in either order: the first line from after its
    // column with its CR LF, the lines between whole, the second line up to and including
    // its column. On one line the bytes between the columns.
    std::optional<std::string> ExtractText(TextPosition a, TextPosition b, TextError* error = nullptr) const;

    // Removes the text between two positions, in either order; gives the earlier position
    // (where the caret goes). Nothing changes and nothing is returned when the positions
    // are equal or either is outside the text.
    std::optional<TextPosition> DeleteRange(TextPosition a, TextPosition b, TextError* error = nullptr);

    // Inserts a text that may hold CR, LF or CR LF line breaks after position at; a text
    // ending in a line break of any kind keeps it. Gives the position after the inserted text.
    // Nothing changes for an empty text or a position outside the text.
    std::optional<TextPosition> InsertText(TextPosition at, std::string_view text, TextError* error = nullptr);

    // The longest line "as last measured": the editor remeasures after changes, and the
    // load measures each line by the bytes it consumed (see LoadProgram).
    int LongestLine() const { return m_longestLine; }
    std::uint32_t LongestLength() const { return m_longestLen; }
    // Takes line index as the longest when its byte length exceeds the last measure.
    void MeasureLine(int index);
    // Measures every line afresh: the first of the longest lines by byte length.
    void RemeasureAll();
    // Used by the load, which measures lines its own way.
    void SetLongest(int line, std::uint32_t length)
    {
        m_longestLine = line;
        m_longestLen = length;
    }

    // The chunks a loader filled in storage of its own (kept alive by owner): per chunk
    // the lines' texts back to back and each line's end offset. Replaces the text.
    struct LoadedChunk {
        const char* bytes = nullptr;
        const std::uint32_t* ends = nullptr;
        std::uint32_t count = 0;
        std::uint32_t longest = 0;  // index in the chunk of its first longest line
    };
    void AdoptLoaded(std::shared_ptr<const void> owner, std::vector<LoadedChunk> chunks);

    // Edits that add much text (a paste, the undo of a removal) build their chunks in a
    // reserve of memory made ready beforehand, so the first writes to fresh pages
    // (microseconds each on a virtual machine) are not paid while the user waits; an edit
    // that does not fit takes fresh memory as before.
    // True when the reserve is missing or too small for the largest chunk an edit packs.
    bool SpareLow() const;
    // Makes a new reserve when it is low (the chunks already in the old one keep it
    // alive); for idle time, after the screen is painted. True when it made one.
    bool PrepareSpare();
    // Bytes left in the reserve (0 without one).
    std::size_t SpareLeft() const { return m_spare.block ? m_spare.size - m_spare.used : 0; }

private:
    // A run of lines: views of storage that owner keeps alive, shared by the chunks a
    // load made, or a chunk's own after an edit rebuilt it.
    // An edit keeps the pieces of the chunks it cuts that are not small as slices of their
    // storage: its lines' ends are offsets from bytes, the first line starts at start.
    struct Chunk {
        std::shared_ptr<const void> owner;
        const char* bytes = nullptr;
        const std::uint32_t* ends = nullptr;
        std::uint32_t count = 0;
        std::uint32_t start = 0;
        std::uint32_t longest = 0;  // the first of its longest lines
        std::size_t lineCount() const { return count; }
        // Where line i starts (i == count: the end of the last line).
        std::uint32_t offset(std::size_t i) const { return i == 0 ? start : ends[i - 1]; }
        std::size_t byteSize() const { return count == 0 ? 0 : ends[count - 1] - start; }
        std::string_view line(std::size_t i) const
        {
            const std::uint32_t from = offset(i);
            return std::string_view(bytes + from, ends[i] - from);
        }
        // The length of its longest line (a chunk holds one line at least).
        std::uint32_t longestLength() const { return static_cast<std::uint32_t>(line(longest).size()); }
        // Lines [from, to) of this chunk's storage.
        Chunk slice(std::size_t from, std::size_t to) const;
    };

    // The chunk holding line index and the line's index in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t index) const;
    // Numbers the chunks [from, to) that an edit put in, and moves the numbers of the
    // chunks after them by shift lines.
    void renumberRegion(std::size_t from, std::size_t to, std::size_t shift);
    // Packs the lines into chunks, in the reserve when fromSpare and they fit.
    void packInto(std::vector<Chunk>& out, std::vector<std::string_view>& lines, bool fromSpare);
    // The lines copied into the reserve as one chunk, or nothing when they do not fit.
    std::optional<Chunk> carveSpare(std::span<const std::string_view> lines, std::size_t bytes);

    // The reserve: a ready block that the chunks carved from it share, and how much of it
    // they took. A copy of the text starts without one: two texts must not carve one block.
    struct Spare {
        std::shared_ptr<char> block;
        std::size_t size = 0;
        std::size_t used = 0;
        Spare() = default;
        Spare(const Spare&) {}
        Spare& operator=(const Spare&)
        {
            *this = Spare();
            return *this;
        }
        Spare(Spare&&) noexcept = default;
        Spare& operator=(Spare&&) noexcept = default;
        ~Spare() = default;
    };

    // Views of the lines an edit lines up, kept from one edit to the next: an edit does
    // not allocate the array again (nor first-touch its pages, microseconds each on a
    // virtual machine). Empty between edits; a copy of the text starts with its own.
    class ViewScratch {
    public:
        ViewScratch() = default;
        ViewScratch(const ViewScratch&) {}
        ViewScratch& operator=(const ViewScratch&) { return *this; }
        ViewScratch(ViewScratch&&) noexcept {}
        ViewScratch& operator=(ViewScratch&&) noexcept { return *this; }
        ~ViewScratch() = default;
        // The empty array to line views up in, until the scope of the returned hold ends.
        class Hold {
        public:
            explicit Hold(std::vector<std::string_view>& views) : m_views(views) {}
            Hold(const Hold&) = delete;
            Hold& operator=(const Hold&) = delete;
            ~Hold();
            std::vector<std::string_view>& views() const { return m_views; }

        private:
            std::vector<std::string_view>& m_views;
        };
        Hold hold() { return Hold(m_views); }

    private:
        std::vector<std::string_view> m_views;
    };

    void renewVersion();

    TextLimits m_limits;
    std::uint64_t m_version = 0;
    std::vector<Chunk> m_chunks;
    std::vector<std::size_t> m_firstLine;  // first line index of each chunk
    // Each chunk's longest line length, side by side: measuring the whole text reads these
    // few bytes per chunk rather than the chunks themselves.
    std::vector<std::uint32_t> m_longestLengths;
    std::size_t m_lineCount = 0;
    std::size_t m_textBytes = 0;
    int m_longestLine = 0;
    std::uint32_t m_longestLen = 0;
    Spare m_spare;
    ViewScratch m_regionLines;   // the lines an edit repacks
    ViewScratch m_insertPieces;  // the lines of an inserted text
};

template <class Visitor>
void CProgramText::ForEachLine(Visitor&& visit) const
{
    for (const Chunk& chunk : m_chunks) {
        for (std::size_t i = 0; i < chunk.lineCount(); ++i) {
            visit(chunk.line(i));
        }
    }
}

}  // namespace editor

#include "modelgate/stl_reader.h"

#include "modelgate/large_allocation.h"
#include "modelgate/stl_format.h"
#include "modelgate/triangle_buffer.h"
#include "modelgate/triangle_normal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace modelgate {
namespace {

int clampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// An open STL file, read at given offsets.
class InputFile {
public:
    explicit InputFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False for a file that cannot be opened or is no regular file.
    bool length(std::size_t& length) const
    {
        struct stat st {};
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            return false;
        }
        length = static_cast<std::size_t>(st.st_size);
        return true;
    }

    // Exactly size bytes from offset; false on an error or a file that became shorter.
    bool readAt(std::size_t offset, char* target, std::size_t size) const
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(m_fd, target + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd;
};

// The facet count times 50 plus 84, in 32-bit arithmetic, must be the length exactly.
bool isBinaryLength(const char* header, std::size_t length)
{
    if (length < kStlHeaderSize + 4) {
        return false;
    }
    const std::uint32_t facets = readLe32(header + kStlHeaderSize);
    const std::uint32_t expected = facets * std::uint32_t{kStlRecordSize} + std::uint32_t{kStlHeaderSize + 4};
    return expected == length;
}

// One facet of a binary record: normal, then the three vertices.
struct Facet {
    float normal[3];
    float vertex[3][3];
};

Facet decodeRecord(const char* record)
{
    Facet facet;
    std::memcpy(&facet, record, sizeof(facet));  // twelve little-endian floats
    return facet;
}
static_assert(sizeof(Facet) == 48);

bool decidesWinding(const Facet& facet, bool& matches)
{
    float computed[3];
    if (!TriangleNormal(facet.vertex[0], facet.vertex[1], facet.vertex[2], computed)) {
        return false;
    }
    const float* stored = facet.normal;
    const float storedLength = std::sqrt(stored[0] * stored[0] + stored[1] * stored[1] + stored[2] * stored[2]);
    const float computedLength =
        std::sqrt(computed[0] * computed[0] + computed[1] * computed[1] + computed[2] * computed[2]);
    if (!(storedLength > 0.0f) || !(computedLength > 0.0f)) {
        return false;
    }
    const float dot = stored[0] * computed[0] + stored[1] * computed[1] + stored[2] * computed[2];
    matches = dot / (storedLength * computedLength) > 0.0f;
    return true;
}

bool addFacet(QLTriangles& out, const Facet& facet, bool keepOrder)
{
    const bool added = keepOrder ? out.AddTriangle(facet.vertex[0], facet.vertex[1], facet.vertex[2])
                                 : out.AddTriangle(facet.vertex[2], facet.vertex[1], facet.vertex[0]);
    if (added) {
        out.AddNormal(facet.normal);
    }
    return added;
}

// Walks lower-cased STL text: "normal" and "vertex" with the numbers after them; every other
// word is skipped.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : m_text(text) {}

    std::size_t position() const { return m_position; }
    bool atEnd() const { return m_position >= m_text.size(); }

    // Moves just past the next occurrence of word; false when there is none.
    bool skipPast(std::string_view word)
    {
        if (m_position >= m_text.size()) {
            return false;
        }
        const void* found = ::memmem(m_text.data() + m_position, m_text.size() - m_position, word.data(), word.size());
        if (found == nullptr) {
            return false;
        }
        m_position = static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data()) + word.size();
        return true;
    }

    // A number after blanks (spaces, tabs, line ends). A number that runs to the end of the
    // text means the text was cut off: false. Where no number stands, the value is 0 and the
    // position stays.
    bool readNumber(float& value)
    {
        while (m_position < m_text.size() && isBlank(m_text[m_position])) {
            ++m_position;
        }
        std::size_t end = m_position;
        while (end < m_text.size() && isNumberChar(m_text[end])) {
            ++end;
        }
        if (end >= m_text.size()) {
            return false;
        }
        const char* first = m_text.data() + m_position;
        const char* last = m_text.data() + end;
        if (first != last && *first == '+') {
            ++first;  // from_chars takes no plus sign
        }
        double number = 0.0;
        const auto result = std::from_chars(first, last, number);
        value = result.ec == std::errc() ? static_cast<float>(number) : 0.0f;
        m_position = end;
        return true;
    }

    bool readPoint(float* point) { return readNumber(point[0]) && readNumber(point[1]) && readNumber(point[2]); }

    // Normal and three vertices after the next "normal". noFacet tells a clean end of text
    // from a facet that was cut off.
    bool readFacet(Facet& facet, bool& noFacet)
    {
        noFacet = !skipPast("normal");
        if (noFacet || !readPoint(facet.normal)) {
            return false;
        }
        for (auto& vertex : facet.vertex) {
            if (!skipPast("vertex") || !readPoint(vertex)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    static bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e'; }

    std::string_view m_text;
    std::size_t m_position = 0;
};

// Adds whole records that start at the file offset first; false when the container failed.
// A pause waits here; a cancel stops the loop (the caller sees control.cancelled()).
bool addRecords(const char* records, std::size_t count, std::size_t first, bool keepOrder, QLTriangles& out,
                OperationControl& control)
{
    for (std::size_t r = 0; r < count; ++r) {
        control.setProgress(clampToInt(first + r * kStlRecordSize));
        if (control.shouldStop()) {
            return true;
        }
        if (!addFacet(out, decodeRecord(records + r * kStlRecordSize), keepOrder)) {
            return false;
        }
    }
    return true;
}

void reserveFor(QLTriangles& out, std::size_t length)
{
    if (auto* buffer = dynamic_cast<CTriangleBuffer*>(&out); buffer != nullptr && length > kStlHeaderSize + 4) {
        buffer->reserveTriangles((length - kStlHeaderSize - 4) / kStlRecordSize);
    }
}

bool finishRead(QLTriangles& out, const OperationControl& control)
{
    if (control.cancelled()) {
        out.Clear();
        return true;
    }
    return out.Compact();
}

}  // namespace

bool StlWindingMatchesBinary(std::string_view data)
{
    for (std::size_t p = kStlHeaderSize + 4; p + 48 <= data.size(); p += kStlRecordSize) {
        bool matches = true;
        if (decidesWinding(decodeRecord(data.data() + p), matches)) {
            return matches;
        }
    }
    return true;
}

bool StlWindingMatchesText(std::string_view text)
{
    TextCursor cursor(text);
    Facet facet;
    bool noFacet = false;
    while (cursor.readFacet(facet, noFacet)) {
        bool matches = true;
        if (decidesWinding(facet, matches)) {
            return matches;
        }
    }
    return true;
}

bool ReadBinaryStl(std::string_view data, QLTriangles& out, OperationControl& control)
{
    const bool keepOrder = StlWindingMatchesBinary(data);
    reserveFor(out, data.size());
    control.setTotal(clampToInt(data.size()));
    control.setProgress(0);
    const std::size_t first = kStlHeaderSize + 4;
    const std::size_t records = data.size() > first ? (data.size() - first) / kStlRecordSize : 0;
    if (!addRecords(data.data() + first, records, first, keepOrder, out, control)) {
        return false;
    }
    return finishRead(out, control);
}

namespace {

constexpr std::size_t kChunkRecords = 20000;  // about a megabyte, reused for the whole file

// A binary file is read in chunks into one small buffer: the records are used once, so
// nothing is gained by holding the whole file.
bool readBinaryFile(const InputFile& file, std::size_t length, QLTriangles& out, OperationControl& control)
{
    std::unique_ptr<char[], LargeFree> chunk(static_cast<char*>(allocateLarge(kChunkRecords * kStlRecordSize)));
    if (!chunk) {
        return false;
    }
    const std::size_t first = kStlHeaderSize + 4;
    auto recordsFrom = [&](std::size_t offset) {
        return offset < length ? std::min(kChunkRecords, (length - offset) / kStlRecordSize) : 0;
    };

    bool keepOrder = true;
    bool decided = false;
    for (std::size_t offset = first; !decided && recordsFrom(offset) > 0; offset += kChunkRecords * kStlRecordSize) {
        const std::size_t records = recordsFrom(offset);
        if (!file.readAt(offset, chunk.get(), records * kStlRecordSize)) {
            return false;
        }
        for (std::size_t r = 0; r < records && !decided; ++r) {
            decided = decidesWinding(decodeRecord(chunk.get() + r * kStlRecordSize), keepOrder);
        }
    }

    reserveFor(out, length);
    control.setTotal(clampToInt(length));
    control.setProgress(0);
    for (std::size_t offset = first; recordsFrom(offset) > 0 && !control.cancelled();
         offset += kChunkRecords * kStlRecordSize) {
        const std::size_t records = recordsFrom(offset);
        if (!file.readAt(offset, chunk.get(), records * kStlRecordSize)
            || !addRecords(chunk.get(), records, offset, keepOrder, out, control)) {
            return false;
        }
    }
    return finishRead(out, control);
}

}  // namespace

bool ReadAsciiStl(std::string_view text, QLTriangles& out, OperationControl& control)
{
    const bool keepOrder = StlWindingMatchesText(text);
    control.setTotal(clampToInt(text.size()));
    control.setProgress(0);
    TextCursor cursor(text);
    while (!cursor.atEnd()) {
        control.setProgress(clampToInt(cursor.position()));
        if (control.shouldStop()) {
            break;
        }
        Facet facet;
        bool noFacet = false;
        if (!cursor.readFacet(facet, noFacet)) {
            if (noFacet) {
                return true;  // no further facet: the read is complete
            }
            return false;  // the text ends inside a facet
        }
        if (!addFacet(out, facet, keepOrder)) {
            return false;
        }
    }
    return finishRead(out, control);
}

bool ReadStl(const std::string& path, QLTriangles& out, OperationControl& control)
{
    const InputFile file(path);
    std::size_t length = 0;
    if (!file.length(length)) {
        return false;
    }
    char header[kStlHeaderSize + 4];
    if (length >= sizeof(header) && file.readAt(0, header, sizeof(header)) && isBinaryLength(header, length)) {
        return readBinaryFile(file, length, out, control);
    }
    // Text: the whole file in one buffer with a terminating zero.
    std::unique_ptr<char[], LargeFree> text(static_cast<char*>(allocateLarge(length + 1)));
    if (!text || !file.readAt(0, text.get(), length)) {
        return false;
    }
    text[length] = '\0';
    // Lower-case once, up to the first zero byte, instead of comparing without case.
    for (char* c = text.get(); *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            *c = static_cast<char>(*c - 'A' + 'a');
        }
    }
    return ReadAsciiStl(std::string_view(text.get(), length), out, control);
}

}  // namespace modelgate

#include "modelgate/stl_reader.h"

#include "modelgate/stl_format.h"
#include "modelgate/triangle_normal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace modelgate {
namespace {

int clampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// The whole file in one buffer with one spare byte for a terminating zero.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t length = 0;
};

bool readWholeFile(const std::string& path, FileBytes& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const auto length = static_cast<std::size_t>(st.st_size);
    bytes.data.reset(new (std::nothrow) char[length + 1]);
    if (!bytes.data) {
        return false;
    }
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, bytes.data.get() + done, length - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.length = length;
    return true;
}

bool isBinaryLength(std::string_view data)
{
    if (data.size() < kStlHeaderSize + 4) {
        return false;
    }
    const std::uint32_t facets = readLe32(data.data() + kStlHeaderSize);
    const std::uint32_t expected = facets * std::uint32_t{kStlRecordSize} + std::uint32_t{kStlHeaderSize + 4};
    return expected == data.size();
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
    control.setTotal(clampToInt(data.size()));
    control.setProgress(0);
    for (std::size_t p = kStlHeaderSize + 4; p < data.size(); p += kStlRecordSize) {
        control.setProgress(clampToInt(p));
        if (control.shouldStop()) {
            break;
        }
        if (p + 48 > data.size()) {
            break;
        }
        if (!addFacet(out, decodeRecord(data.data() + p), keepOrder)) {
            return false;
        }
    }
    return finishRead(out, control);
}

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
    FileBytes bytes;
    if (!readWholeFile(path, bytes)) {
        return false;
    }
    const std::string_view data(bytes.data.get(), bytes.length);
    if (isBinaryLength(data)) {
        return ReadBinaryStl(data, out, control);
    }
    bytes.data[bytes.length] = '\0';
    // Lower-case once, up to the first zero byte, instead of comparing without case.
    for (char* c = bytes.data.get(); *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            *c = static_cast<char>(*c - 'A' + 'a');
        }
    }
    return ReadAsciiStl(data, out, control);
}

}  // namespace modelgate

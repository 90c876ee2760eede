#include "modelgate/stl_reader.h"

#include "modelgate/large_allocation.h"
#include "modelgate/stl_format.h"
#include "modelgate/triangle_buffer.h"
#include "modelgate/triangle_normal.h"
#include "platform/usable_cores.h"
#include "platform/number_scan.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <exception>
#include <latch>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace modelgate {
namespace {

constexpr std::size_t kFirstRecord = kStlHeaderSize + 4;
constexpr std::size_t kRecordPayload = 48;              // normal and three vertices
constexpr std::size_t kTextWindowBytes = 8u << 20;      // text is read in pieces of this size
constexpr std::size_t kTextSniffBytes = 512;            // bytes that tell text from binary
constexpr float kUnitTolerance = 1e-3f;                 // a stored unit normal, as exporters write it
constexpr std::size_t kPointBytes = 3 * sizeof(float);
constexpr std::size_t kRecordsPerPiece = std::size_t{1} << 16;  // binary records a thread decodes at a time
constexpr std::size_t kPiecesForThreads = 4;                    // fewer pieces are decoded on one thread
constexpr const char* kDecoderThreadName = "stl decode";        // at most 15 characters

int clampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// An open STL file, read at given offsets or mapped whole.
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

    int descriptor() const { return m_fd; }

private:
    int m_fd;
};

// A whole file mapped for reading: the binary records are used in place, without a copy.
class MappedFile {
public:
    MappedFile(const InputFile& file, std::size_t length) : m_length(length)
    {
        // Not populated here: the decoding threads fault their own pieces in, side by side. A
        // file not in the cache yet is read ahead from the start meanwhile.
        void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
        if (address != MAP_FAILED) {
            m_address = static_cast<const char*>(address);
            ::madvise(address, length, MADV_WILLNEED);
        }
    }
    ~MappedFile()
    {
        if (m_address != nullptr) {
            ::munmap(const_cast<char*>(m_address), m_length);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view data() const { return m_address != nullptr ? std::string_view(m_address, m_length) : std::string_view(); }

private:
    const char* m_address = nullptr;
    std::size_t m_length;
};

// One facet: normal, then the three vertices.
struct Facet {
    float normal[3];
    float vertex[3][3];
};
static_assert(sizeof(Facet) == kRecordPayload);

Facet decodeRecord(const char* record)
{
    Facet facet;
    std::memcpy(&facet, record, sizeof(facet));  // twelve little-endian floats
    return facet;
}

float lengthOf(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A stored normal decides only when it has a direction against the facet's own: a zero
// normal, or one at right angles to the vertices' normal, carries none.
bool decidesWinding(const Facet& facet, bool& matches)
{
    float computed[3];
    if (!TriangleNormal(facet.vertex[0], facet.vertex[1], facet.vertex[2], computed)) {
        return false;
    }
    const float* stored = facet.normal;
    const float storedLength = lengthOf(stored);
    const float computedLength = lengthOf(computed);
    if (!(storedLength > 0.0f) || !(computedLength > 0.0f)) {
        return false;
    }
    const float dot = stored[0] * computed[0] + stored[1] * computed[1] + stored[2] * computed[2];
    const float cosine = dot / (storedLength * computedLength);
    if (!(cosine != 0.0f)) {
        return false;
    }
    matches = cosine > 0.0f;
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

bool finishRead(QLTriangles& out, const OperationControl& control)
{
    if (control.cancelled()) {
        out.Clear();
        return true;
    }
    // A file that gave no triangle is no part model.
    return out.GetTriangleCount() > 0 && out.Compact();
}

void reserveFor(QLTriangles& out, std::size_t triangles)
{
    if (auto* buffer = dynamic_cast<CTriangleBuffer*>(&out); buffer != nullptr && triangles > 0) {
        buffer->reserveTriangles(triangles);
    }
}

// ---- binary ------------------------------------------------------------------------------

bool windingOfRecords(const char* records, std::size_t count)
{
    for (std::size_t r = 0; r < count; ++r) {
        bool matches = true;
        if (decidesWinding(decodeRecord(records + r * kStlRecordSize), matches)) {
            return matches;
        }
    }
    return true;
}

// One record's normal and vertices into a triangle's place: 9 vertex floats, 3 normal floats.
void decodeInPlace(const char* record, bool keepOrder, float* vertices, float* normals)
{
    // Twelve little-endian floats: the normal, then the three vertices.
    if (keepOrder) {
        std::memcpy(vertices, record + kPointBytes, 3 * kPointBytes);
    } else {
        for (std::size_t k = 0; k < 3; ++k) {
            std::memcpy(vertices + 3 * k, record + (3 - k) * kPointBytes, kPointBytes);
        }
    }
    std::memcpy(normals, record, kPointBytes);
}

// Records decoded straight into the container's arrays, in pieces that worker threads take in
// turn: most of a large file's time is the first touch of the arrays' fresh pages, and the
// system serves page faults on several cores at once. Each triangle lands where the one-thread
// read puts it, and the pieces' boxes are joined in file order, so the container comes out the
// same on any number of threads.
class RecordDecoder {
public:
    RecordDecoder(const char* records, std::size_t count, bool keepOrder, float* vertices, float* normals,
                  OperationControl& control)
        : m_records(records), m_count(count), m_keepOrder(keepOrder), m_vertices(vertices), m_normals(normals),
          m_control(control), m_boxes((count + kRecordsPerPiece - 1) / kRecordsPerPiece)
    {
    }

    // False when pause and cancel stopped it.
    bool run(unsigned threads)
    {
        if (threads <= 1) {
            decodeWithProgress();
        } else {
            // The helpers carry their name from the start and decode only once this thread,
            // which wears their name while it starts them, carries its own again: whoever
            // sees the decoding go on sees the caller under its own name.
            std::latch started(1);
            std::vector<std::thread> workers;
            try {
                workers.reserve(threads - 1);
                for (unsigned t = 1; t < threads; ++t) {
                    workers.push_back(platform::StartNamedThread<std::thread>(kDecoderThreadName, [this, &started] {
                        started.wait();
                        decodePieces();
                    }));
                }
            } catch (const std::exception&) {
                // the threads there are take every piece
            }
            started.count_down();
            decodePieces();
            for (std::thread& worker : workers) {
                worker.join();
            }
        }
        return !m_stopped.load(std::memory_order_relaxed);
    }

    // Whether every vertex decoded is a finite number.
    bool allFinite() const { return !m_notFinite.load(std::memory_order_relaxed); }

    TriangleBox box() const
    {
        TriangleBox whole;
        for (const TriangleBox& piece : m_boxes) {
            whole.take(piece);
        }
        return whole;
    }

private:
    // Alone: progress at every record, as it is read.
    void decodeWithProgress()
    {
        for (std::size_t piece = 0; piece < m_boxes.size(); ++piece) {
            const std::size_t first = piece * kRecordsPerPiece;
            const std::size_t end = std::min(m_count, first + kRecordsPerPiece);
            TriangleBox box;  // a local the compiler keeps in registers, apart from the arrays
            float notFinite = 0.0f;
            for (std::size_t r = first; r < end; ++r) {
                m_control.setProgress(clampToInt(kFirstRecord + r * kStlRecordSize));
                if (m_control.shouldStop()) {
                    m_stopped.store(true, std::memory_order_relaxed);
                    return;
                }
                decode(r, box, notFinite);
            }
            m_boxes[piece] = box;
            notePiece(notFinite);
        }
    }

    // With others: pause and cancel polled at every record, progress moved on a piece at a time.
    void decodePieces()
    {
        for (;;) {
            const std::size_t piece = m_nextPiece.fetch_add(1, std::memory_order_relaxed);
            const std::size_t first = piece * kRecordsPerPiece;
            if (first >= m_count || m_stopped.load(std::memory_order_relaxed)) {
                return;
            }
            const std::size_t end = std::min(m_count, first + kRecordsPerPiece);
            TriangleBox box;
            float notFinite = 0.0f;
            for (std::size_t r = first; r < end; ++r) {
                if (m_control.shouldStop()) {
                    m_stopped.store(true, std::memory_order_relaxed);
                    return;
                }
                decode(r, box, notFinite);
            }
            m_boxes[piece] = box;
            notePiece(notFinite);
            // The start of the last record read, as the one-thread read reports it.
            const std::size_t done = m_done.fetch_add(end - first, std::memory_order_relaxed) + (end - first);
            m_control.advanceProgressTo(clampToInt(kFirstRecord + (done - 1) * kStlRecordSize));
        }
    }

    // notFinite: x - x is 0 for a finite x and NaN for an infinity or a NaN, so the sum over a
    // piece tells whether it holds a vertex that is no number, without a branch per value.
    void decode(std::size_t r, TriangleBox& box, float& notFinite) const
    {
        float* v = m_vertices + 9 * r;
        decodeInPlace(m_records + r * kStlRecordSize, m_keepOrder, v, m_normals + 3 * r);
        box.take(v);
        box.take(v + 3);
        box.take(v + 6);
        for (int k = 0; k < 9; ++k) {
            notFinite += v[k] - v[k];
        }
    }

    void notePiece(float notFinite)
    {
        if (notFinite != 0.0f) {
            m_notFinite.store(true, std::memory_order_relaxed);
        }
    }

    const char* m_records;
    std::size_t m_count;
    bool m_keepOrder;
    float* m_vertices;
    float* m_normals;
    OperationControl& m_control;
    std::vector<TriangleBox> m_boxes;  // one per piece
    std::atomic<std::size_t> m_nextPiece{0};
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_notFinite{false};
};

unsigned decodingThreads(std::size_t count)
{
    const std::size_t pieces = (count + kRecordsPerPiece - 1) / kRecordsPerPiece;
    if (pieces < kPiecesForThreads) {
        return 1;  // starting threads would cost more than the faults they share
    }
    return static_cast<unsigned>(std::min<std::size_t>(platform::usableCores(), pieces));
}

// count whole records from records, the file's first record, with pause and cancel polled per
// record.
bool readRecords(const char* records, std::size_t count, QLTriangles& out, OperationControl& control)
{
    const bool keepOrder = windingOfRecords(records, count);
    reserveFor(out, count);
    auto* buffer = dynamic_cast<CTriangleBuffer*>(&out);
    float* vertices = nullptr;
    float* normals = nullptr;
    if (buffer != nullptr && buffer->slotsFor(count, vertices, normals)) {
        RecordDecoder decoder(records, count, keepOrder, vertices, normals, control);
        if (decoder.run(decodingThreads(count))) {
            // A vertex that is no finite number cannot be read, as in a text file.
            if (!decoder.allFinite()) {
                return false;
            }
            buffer->takeWritten(count, decoder.box());
        }
        return finishRead(out, control);
    }
    // Another container, or one that could not be sized: a record at a time.
    for (std::size_t r = 0; r < count; ++r) {
        control.setProgress(clampToInt(kFirstRecord + r * kStlRecordSize));
        if (control.shouldStop()) {
            break;
        }
        float v[9];
        float n[3];
        decodeInPlace(records + r * kStlRecordSize, keepOrder, v, n);
        if (!std::all_of(v, v + 9, [](float x) { return std::isfinite(x); })) {
            return false;
        }
        if (!out.AddTriangle(v, v + 3, v + 6)) {
            return false;
        }
        out.AddNormal(n);
    }
    return finishRead(out, control);
}

std::size_t wholeRecordsIn(std::size_t length)
{
    return length > kFirstRecord ? (length - kFirstRecord) / kStlRecordSize : 0;
}

// The facet count times 50 plus 84, in 32-bit arithmetic, is the length exactly.
bool isExactBinaryLength(std::uint32_t facets, std::size_t length)
{
    const std::uint32_t expected = facets * std::uint32_t{kStlRecordSize} + std::uint32_t{kFirstRecord};
    return expected == length;
}

// Text holds no control bytes but blanks and line ends; binary records almost never lack
// one (a zero byte, above all) in their first few hundred bytes.
bool looksLikeText(std::string_view head)
{
    return std::all_of(head.begin(), head.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == '\v';
    });
}

// A cut-off binary file still starts with a facet as exporters write it: finite vertices
// and a unit or zero normal. Random bytes and other formats do not.
bool plausibleFirstRecord(std::string_view head)
{
    if (head.size() < kFirstRecord + kRecordPayload) {
        return false;
    }
    const Facet facet = decodeRecord(head.data() + kFirstRecord);
    for (const auto& vertex : facet.vertex) {
        if (!std::isfinite(vertex[0]) || !std::isfinite(vertex[1]) || !std::isfinite(vertex[2])) {
            return false;
        }
    }
    const float normalLength = lengthOf(facet.normal);
    return normalLength == 0.0f || std::abs(normalLength - 1.0f) < kUnitTolerance;
}

enum class Layout { Text, Binary };

struct FileLayout {
    Layout layout = Layout::Text;
    std::size_t records = 0;  // binary: the whole records to read
    bool cutShort = false;
};

FileLayout layoutOf(std::string_view head, std::size_t length)
{
    FileLayout result;
    if (length < kFirstRecord) {
        return result;
    }
    const std::uint32_t facets = readLe32(head.data() + kStlHeaderSize);
    if (isExactBinaryLength(facets, length)) {
        result.layout = Layout::Binary;
        result.records = facets;
        return result;
    }
    if (looksLikeText(head)) {
        return result;
    }
    const std::size_t present = wholeRecordsIn(length);
    if (facets <= present) {
        result.layout = Layout::Binary;  // bytes after the counted records are not the part's
        result.records = facets;
    } else if (plausibleFirstRecord(head)) {
        result.layout = Layout::Binary;
        result.records = present;
        result.cutShort = true;
    }
    return result;
}

// ---- text --------------------------------------------------------------------------------

enum class Step { Facet, End, CutOff, NeedMore, BadNumber };

// Facets in a window of lower-cased text: only "normal" and "vertex" and the numbers after
// them count. final tells whether more text follows the window: without it, a facet that
// reaches the window's end asks for more instead of ending the read.
class TextWindow {
public:
    TextWindow(std::string_view text, bool final, std::size_t cursor) : m_text(text), m_final(final), m_cursor(cursor) {}

    std::size_t cursor() const { return m_cursor; }
    // Where the text to keep for the next window starts, after NeedMore.
    std::size_t keepFrom() const { return m_keepFrom; }
    std::size_t badNumberAt() const { return m_badNumberAt; }

    Step readFacet(Facet& facet)
    {
        const std::size_t start = m_cursor;
        if (!skipPast("normal")) {
            m_keepFrom = std::max(start, m_text.size() - std::min(m_text.size(), kWordLength - 1));
            return m_final ? Step::End : Step::NeedMore;
        }
        Step step = readPoint(facet.normal, false);
        for (auto& vertex : facet.vertex) {
            if (step != Step::Facet) {
                break;
            }
            step = skipPast("vertex") ? readPoint(vertex, true) : (m_final ? Step::CutOff : Step::NeedMore);
        }
        if (step == Step::NeedMore) {
            m_keepFrom = start;
            m_cursor = start;
        }
        return step;
    }

private:
    static constexpr std::size_t kWordLength = 6;
    static constexpr std::size_t kNotFiniteWordLength = 3;  // "nan", "inf"

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    static bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e'; }

    bool skipPast(std::string_view word)
    {
        if (m_cursor >= m_text.size()) {
            return false;
        }
        const void* found = ::memmem(m_text.data() + m_cursor, m_text.size() - m_cursor, word.data(), word.size());
        if (found == nullptr) {
            return false;
        }
        m_cursor = static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data()) + word.size();
        return true;
    }

    // A number after blanks. One that runs to the end of the text means the text was cut
    // off. Where no number stands, the value is 0 and the cursor stays; a vertex coordinate
    // that is no finite float makes the text unreadable.
    Step readNumber(float& value, bool vertex)
    {
        while (m_cursor < m_text.size() && isBlank(m_text[m_cursor])) {
            ++m_cursor;
        }
        std::size_t end = m_cursor;
        while (end < m_text.size() && isNumberChar(m_text[end])) {
            ++end;
        }
        if (end >= m_text.size()) {
            return m_final ? Step::CutOff : Step::NeedMore;
        }
        const std::string_view token = m_text.substr(m_cursor, end - m_cursor);
        if (vertex && (token.empty() || token == "-" || token == "+")) {
            // atof reads a signed "nan", "inf" or "infinity" as no finite number, not as 0.
            const std::string_view word = m_text.substr(end, kNotFiniteWordLength);
            const bool notFinite = word == "nan" || word == "inf";
            if (!notFinite && !m_final && word.size() < kNotFiniteWordLength
                && (std::string_view("nan").starts_with(word) || std::string_view("inf").starts_with(word))) {
                return Step::NeedMore;
            }
            if (notFinite) {
                m_badNumberAt = m_cursor;
                return Step::BadNumber;
            }
        }
        // The token as atof reads it: its valid beginning, 0 for none, too large is infinite.
        value = static_cast<float>(platform::leadingNumber(token));
        if (vertex && !std::isfinite(value)) {
            m_badNumberAt = m_cursor;
            return Step::BadNumber;
        }
        m_cursor = end;
        return Step::Facet;
    }

    Step readPoint(float* point, bool vertex)
    {
        for (int axis = 0; axis < 3; ++axis) {
            if (const Step step = readNumber(point[axis], vertex); step != Step::Facet) {
                return step;
            }
        }
        return Step::Facet;
    }

    std::string_view m_text;
    bool m_final;
    std::size_t m_cursor;
    std::size_t m_keepFrom = 0;
    std::size_t m_badNumberAt = 0;
};

void lowerCase(char* text, std::size_t size, bool& zeroSeen)
{
    if (zeroSeen) {
        return;  // the text is lower-cased up to its first zero byte only
    }
    if (const void* zero = std::memchr(text, '\0', size)) {
        zeroSeen = true;
        size = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
    }
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(static_cast<unsigned char>(c - 'A') < 26u ? c + ('a' - 'A') : c);
    }
}

// Text facets from a whole text in memory or from a file read in windows of a few megabytes,
// so that a file of any size needs only the window besides its triangles.
class TextStream {
public:
    // text: lower-cased, whole.
    explicit TextStream(std::string_view text) : m_memory(text), m_final(true) {}
    TextStream(const InputFile& file, std::size_t length) : m_file(&file), m_length(length) {}

    bool start()
    {
        if (m_file == nullptr) {
            return true;
        }
        m_capacity = std::min(kTextWindowBytes, std::max<std::size_t>(m_length, 1));
        m_window.reset(static_cast<char*>(allocateLarge(m_capacity)));
        return m_window != nullptr && refill(0);
    }

    // Facet, End, CutOff or BadNumber; false from refill (a read error or no memory) as CutOff
    // with failed() set.
    Step next(Facet& facet)
    {
        for (;;) {
            TextWindow window(text(), m_final, m_cursor);
            const Step step = window.readFacet(facet);
            m_cursor = window.cursor();
            if (step == Step::BadNumber) {
                m_badNumberAt = window.badNumberAt();
            }
            if (step != Step::NeedMore) {
                return step;
            }
            if (!refill(window.keepFrom())) {
                m_failed = true;
                return Step::CutOff;
            }
        }
    }

    bool failed() const { return m_failed; }
    // Offset in the file of the next text to read.
    std::size_t position() const { return m_begin + m_cursor; }
    // Line, counted from 1, of the number that was not finite.
    int badNumberLine() const
    {
        const std::string_view before = text().substr(0, m_badNumberAt);
        return clampToInt(m_linesBefore + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1);
    }

private:
    std::string_view text() const { return m_file == nullptr ? m_memory : std::string_view(m_window.get(), m_size); }

    // Drops the text before keep, moves the rest to the front and reads on after it.
    bool refill(std::size_t keep)
    {
        m_linesBefore += static_cast<std::size_t>(std::count(m_window.get(), m_window.get() + keep, '\n'));
        std::memmove(m_window.get(), m_window.get() + keep, m_size - keep);
        m_begin += keep;
        m_size -= keep;
        m_cursor = m_cursor > keep ? m_cursor - keep : 0;
        if (m_size == m_capacity) {
            // One facet longer than the window (words between its numbers): room for more.
            void* grown = reallocateLarge(m_window.get(), 2 * m_capacity);
            if (grown == nullptr) {
                return false;
            }
            [[maybe_unused]] char* old = m_window.release();  // now owned by grown
            m_window.reset(static_cast<char*>(grown));
            m_capacity *= 2;
        }
        const std::size_t offset = m_begin + m_size;
        const std::size_t bytes = std::min(m_capacity - m_size, m_length - offset);
        if (!m_file->readAt(offset, m_window.get() + m_size, bytes)) {
            return false;
        }
        lowerCase(m_window.get() + m_size, bytes, m_zeroSeen);
        m_size += bytes;
        m_final = offset + bytes == m_length;
        return true;
    }

    std::string_view m_memory;
    const InputFile* m_file = nullptr;
    std::size_t m_length = 0;
    std::unique_ptr<char[], LargeFree> m_window;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_begin = 0;  // file offset of the window's first byte
    std::size_t m_cursor = 0;
    std::size_t m_linesBefore = 0;
    std::size_t m_badNumberAt = 0;
    bool m_final = false;
    bool m_zeroSeen = false;
    bool m_failed = false;
};

bool windingOfText(TextStream& stream)
{
    Facet facet;
    while (stream.next(facet) == Step::Facet) {
        bool matches = true;
        if (decidesWinding(facet, matches)) {
            return matches;
        }
    }
    return true;
}

// Reads every facet of the stream; total is the text's length.
bool readText(TextStream& stream, bool keepOrder, std::size_t total, QLTriangles& out, OperationControl& control,
              int& badNumberLine)
{
    control.setTotal(clampToInt(total));
    control.setProgress(0);
    for (;;) {
        control.setProgress(clampToInt(stream.position()));
        if (control.shouldStop()) {
            break;
        }
        Facet facet;
        const Step step = stream.next(facet);
        if (step == Step::End) {
            break;
        }
        if (step == Step::BadNumber) {
            badNumberLine = stream.badNumberLine();
            return false;
        }
        if (step != Step::Facet) {
            return false;  // the text ends inside a facet, or could not be read
        }
        if (!addFacet(out, facet, keepOrder)) {
            return false;
        }
    }
    return finishRead(out, control);
}

bool readTextFile(const InputFile& file, std::size_t length, QLTriangles& out, OperationControl& control,
                  int& badNumberLine)
{
    bool keepOrder = true;
    {
        TextStream decide(file, length);
        if (!decide.start()) {
            return false;
        }
        keepOrder = windingOfText(decide);
    }
    TextStream stream(file, length);
    return stream.start() && readText(stream, keepOrder, length, out, control, badNumberLine);
}

}  // namespace

bool StlWindingMatchesBinary(std::string_view data)
{
    return windingOfRecords(data.data() + kFirstRecord, wholeRecordsIn(data.size()));
}

bool StlWindingMatchesText(std::string_view text)
{
    TextStream stream(text);
    return windingOfText(stream);
}

bool ReadBinaryStl(std::string_view data, QLTriangles& out, OperationControl& control)
{
    control.setTotal(clampToInt(data.size()));
    control.setProgress(0);
    return readRecords(data.data() + kFirstRecord, wholeRecordsIn(data.size()), out, control);
}

bool ReadAsciiStl(std::string_view text, QLTriangles& out, OperationControl& control, int& badNumberLine)
{
    TextStream decide(text);
    const bool keepOrder = windingOfText(decide);
    TextStream stream(text);
    return readText(stream, keepOrder, text.size(), out, control, badNumberLine);
}

bool ReadStl(const std::string& path, QLTriangles& out, OperationControl& control, ImportNotes& notes)
{
    const InputFile file(path);
    std::size_t length = 0;
    if (!file.length(length)) {
        return false;
    }
    std::string head(std::min(length, kTextSniffBytes), '\0');
    if (!file.readAt(0, head.data(), head.size())) {
        return false;
    }
    const FileLayout layout = layoutOf(head, length);
    if (layout.layout == Layout::Text) {
        return readTextFile(file, length, out, control, notes.badNumberLine);
    }
    const MappedFile mapped(file, length);
    if (mapped.data().empty()) {
        return false;
    }
    notes.cutShort = layout.cutShort;
    control.setTotal(clampToInt(length));
    control.setProgress(0);
    return readRecords(mapped.data().data() + kFirstRecord, layout.records, out, control);
}

}  // namespace modelgate

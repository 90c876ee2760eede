/*
 * Writes a triangle container to an STL file, either binary or text, through an AtomicFileWriter.
 * Both writers take the container's normal and vertex arrays into a Source and write a head. They
 * then let writeFacets call a per-facet callback, which reports progress and checks for a stop
 * before each facet. A cancel discards the pending output, keeps the old file and returns true. An
 * empty container or a missing array returns false before the file is opened, and error is left
 * untouched.
 */
#include "modelgate/stl_writer.h"

#include "modelgate/atomic_file_writer.h"
#include "modelgate/stl_format.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace modelgate {
namespace {

// Three normal floats per facet and nine vertex floats per facet (three points), matching the 3 *
// i and 9 * i offsets used by both writers.
struct Source {
    const float* vertices = nullptr;
    const float* normals = nullptr;
    unsigned facets = 0;
};

bool takeSource(QLTriangles& in, Source& source)
{
    source.vertices = in.GetVertices();
    source.normals = in.GetNormals();
    source.facets = in.GetTriangleCount();
    return source.facets > 0 && source.vertices != nullptr && source.normals != nullptr;
}

// Runs the facet loop shared by both writers; writeFacet appends facet i.
template <typename WriteFacet>
bool writeFacets(AtomicFileWriter& file, const Source& source, OperationControl& control, WriteFacet writeFacet)
{
    // Progress counts facets and is clamped to INT_MAX so a huge count cannot turn negative in the
    // int cast. Progress i is set before facet i is written, so the last value reported is facets
    // - 1.
    control.setTotal(static_cast<int>(std::min<unsigned>(source.facets, INT_MAX)));
    for (unsigned i = 0; i < source.facets; ++i) {
        control.setProgress(static_cast<int>(std::min<unsigned>(i, INT_MAX)));
        if (control.shouldStop()) {
            return false;
        }
        writeFacet(i);
    }
    return true;
}

// "%.6f" without the process locale.
char* putFixed(char* out, float value)
{
    // Fixed notation with six decimals, so 1.5f becomes "1.500000". Writing is bounded by 64
    // chars, the per-number room counted in kMaxFacetText.
    return std::to_chars(out, out + 64, static_cast<double>(value), std::chars_format::fixed, 6).ptr;
}

char* putText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* putPoint(char* out, const float* point)
{
    out = putFixed(out, point[0]);
    *out++ = ' ';
    out = putFixed(out, point[1]);
    *out++ = ' ';
    return putFixed(out, point[2]);
}

// True for a write that went through; else false, with the reason where the caller asked.
bool written(bool done, std::error_code reason, std::error_code* error)
{
    if (error != nullptr) {
        *error = done ? std::error_code() : reason;
    }
    return done;
}

// Room for one facet's seven lines even with the longest fixed-point floats.
constexpr std::size_t kMaxFacetText = 12 * 64 + 200;

}  // namespace

bool WriteBinaryStl(const std::string& path, QLTriangles& in, OperationControl& control, std::error_code* error)
{
    Source source;
    if (!takeSource(in, source)) {
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.isOpen()) {
        return written(false, file.error(), error);
    }
    // The header text is zero-padded to kStlHeaderSize bytes, followed by the 32-bit facet count.
    char header[kStlHeaderSize + 4] = {};
    std::memcpy(header, kStlHeaderText.data(), kStlHeaderText.size());
    const std::uint32_t count = source.facets;
    std::memcpy(header + kStlHeaderSize, &count, 4);
    file.append(std::string_view(header, sizeof(header)));
    const bool complete = writeFacets(file, source, control, [&](unsigned i) {
        // Each record is 50 bytes: a 12-byte normal, 36 bytes for three vertices, and two zero
        // attribute bytes.
        char* record = file.reserve(kStlRecordSize);
        std::memcpy(record, source.normals + 3 * std::size_t{i}, 12);
        std::memcpy(record + 12, source.vertices + 9 * std::size_t{i}, 36);
        record[48] = 0;
        record[49] = 0;
        file.commitReserved(kStlRecordSize);
    });
    if (!complete) {
        file.discard();
        return true;  // cancelled: the old file stays
    }
    const std::error_code reason = file.commit();
    return written(!reason, reason, error);
}

bool WriteAsciiStl(const std::string& path, QLTriangles& in, OperationControl& control, std::error_code* error)
{
    Source source;
    if (!takeSource(in, source)) {
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.isOpen()) {
        return written(false, file.error(), error);
    }
    // Every text line ends in CRLF.
    file.append("solid ascii\r\n");
    const bool complete = writeFacets(file, source, control, [&](unsigned i) {
        // Reserves the worst case, then commits only out - start bytes. A facet with all
        // coordinates at zero uses 8 chars per number.
        char* const start = file.reserve(kMaxFacetText);
        char* out = putText(start, "  facet normal ");
        out = putPoint(out, source.normals + 3 * std::size_t{i});
        out = putText(out, "\r\n    outer loop\r\n");
        for (std::size_t v = 0; v < 3; ++v) {
            out = putText(out, "      vertex ");
            out = putPoint(out, source.vertices + 9 * std::size_t{i} + 3 * v);
            out = putText(out, "\r\n");
        }
        out = putText(out, "    endloop\r\n  endfacet\r\n");
        file.commitReserved(static_cast<std::size_t>(out - start));
    });
    if (!complete) {
        file.discard();
        return true;  // cancelled: the old file stays
    }
    // The trailer is written only after every facet, because a cancel has already returned.
    file.append("end solid\r\n");
    const std::error_code reason = file.commit();
    return written(!reason, reason, error);
}

}  // namespace modelgate

/*
 * Implements the triangle container as flat float arrays for vertices (3 floats each), normals and
 * colours, plus one flag byte per strip vertex. Each array is filled through its own write
 * position after a room check. AddTriangle allocates on first use and grows tenfold.
 * appendTriangles and the slotsFor/takeWritten pair fill the same arrays in bulk, and
 * reserveTriangles and Compact size them to the count. Triangles added by these paths also widen
 * the running box. Clear frees the arrays, while Rewind only moves the write positions back to the
 * start.
 */
#include "modelgate/triangle_buffer.h"

#include "modelgate/out_of_memory.h"
#include "platform/large_block.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace modelgate {
namespace {

// Vertices allocated by the first AddTriangle on a container without arrays: 3000 vertex floats
// and 1000 normal floats, room for 333 triangles.
constexpr unsigned kFirstCapacity = 1000;
// Each growth multiplies the vertex capacity, so it goes 1000, then 10000, then 100000.
constexpr unsigned kGrowthFactor = 10;
// Extra vertices the sized constructor adds to n; also the extra flag bytes beyond the strip
// count.
constexpr unsigned kSpareVertices = 10;
// Spare vertices that Compact and reserveTriangles leave beyond the count.
constexpr unsigned kCompactSpare = 5;

}  // namespace

// The arrays ask for huge pages before they are first written: measured in fresh
// processes reading a 500 MB binary STL, on one core and on all, the read took a half to
// a fifth of its time in ordinary pages (first touches of fresh memory, which a virtual
// machine's host serves page by page, cost most of it).
template <typename T>
bool CTriangleBuffer::Array<T>::allocate(std::size_t elements)
{
    // Replaces any previous block, which the deleter frees. On failure the array is empty with
    // size 0, and the position restarts at 0 either way.
    data.reset(static_cast<T*>(allocateLarge(elements * sizeof(T))));
    size = data ? elements : 0;
    position = 0;
    platform::adviseHugePagesWithin(data.get(), size * sizeof(T));
    return data != nullptr;
}

template <typename T>
bool CTriangleBuffer::Array<T>::resize(std::size_t elements)
{
    // On failure, data still owns the old block unchanged, so the array keeps its contents and
    // size.
    void* moved = reallocateLarge(data.get(), elements * sizeof(T));
    if (moved == nullptr) {
        return false;
    }
    [[maybe_unused]] T* old = data.release();  // now owned by moved
    data.reset(static_cast<T*>(moved));
    size = elements;
    platform::adviseHugePagesWithin(data.get(), size * sizeof(T));
    // A shrink can leave the position past the new end; clamping keeps later hasRoom checks within
    // the block.
    position = std::min(position, elements);
    return true;
}

template <typename T>
void CTriangleBuffer::Array<T>::release()
{
    data.reset();
    size = 0;
}

CTriangleBuffer::CTriangleBuffer(Form form, unsigned columns, unsigned rows, unsigned n)
    : m_columns(form == Form::Triangles ? 0 : columns), m_rows(form == Form::Triangles ? 0 : rows)
{
    // n + 10 must fit in an unsigned. Otherwise nothing is allocated and capacity stays 0, so a
    // later AddTriangle allocates its own arrays.
    if (n > std::numeric_limits<unsigned>::max() - kSpareVertices) {
        reportOutOfMemory();
        return;
    }
    m_capacity = n + kSpareVertices;
    // Counted in size_t so that three times a capacity near the unsigned maximum does not wrap.
    const std::size_t vertexFloats = std::size_t{m_capacity} * 3;
    auto allocate = [](auto& array, std::size_t elements) {
        if (!array.allocate(elements)) {
            reportOutOfMemory();
        }
    };
    allocate(m_vertices, vertexFloats);
    switch (form) {
    case Form::Triangles:
        allocate(m_normals, m_capacity);  // one normal per triangle
        break;
    case Form::GridStrip: {
        // The grid form holds a normal and a colour per vertex, three floats each, beside the
        // vertices.
        allocate(m_normals, vertexFloats);
        allocate(m_colours, vertexFloats);
        // DrawGrid reads one flag for each vertex after the first two of a strip. For example,
        // columns 4 and rows 3 give 2 strips of 6 flags, 12 bytes, plus 10 spare.
        const std::size_t strips = rows > 0 ? std::size_t{rows} - 1 : 0;
        const std::size_t flagsPerStrip = columns > 0 ? 2 * (std::size_t{columns} - 1) : 0;
        allocate(m_flags, strips * flagsPerStrip + kSpareVertices);
        if (m_flags.data) {
            // Zeroed so that a flag never written means the vertex keeps its own normal when
            // drawn.
            std::fill_n(m_flags.data.get(), m_flags.size, 0);
        }
        break;
    }
    case Form::VertexOnly:
        break;
    }
}

void CTriangleBuffer::AddVertexPairWithFlags(const float* a, const float* b, char firstFlag, char secondFlag)
{
    // Both arrays are checked first, so a pair is stored whole or not at all and the flags stay in
    // step with the vertices.
    if (!m_vertices.hasRoom(6) || !m_flags.hasRoom(2)) {
        return;
    }
    m_vertices.put(b, 3);
    m_vertices.put(a, 3);
    m_count += 2;
    const unsigned char flags[2] = {static_cast<unsigned char>(firstFlag), static_cast<unsigned char>(secondFlag)};
    m_flags.put(flags, 2);
}

bool CTriangleBuffer::growTo(std::size_t newCapacity)
{
    // The first count vertices and count / 3 normals move to arrays of the new capacity
    // (in place where the heap can extend or shrink the block).
    if (newCapacity > std::numeric_limits<unsigned>::max()) {
        reportOutOfMemory();
        return false;
    }
    // Positions are recomputed from the count: writes past count vertices, or past count / 3
    // normals, are not kept. Clamping to the sizes covers an absent array.
    const std::size_t vertexPosition = std::min(std::size_t{m_count} * 3, m_vertices.size);
    const std::size_t normalPosition = std::min({std::size_t{m_count}, m_normals.position, m_normals.size});
    if (!m_vertices.resize(newCapacity * 3) || !m_normals.resize(newCapacity)) {
        reportOutOfMemory();
        return false;
    }
    m_vertices.position = vertexPosition;
    m_normals.position = normalPosition;
    // Fits, since larger values returned above.
    m_capacity = static_cast<unsigned>(newCapacity);
    return true;
}

bool CTriangleBuffer::AddTriangle(const float* first, const float* second, const float* third)
{
    // Capacity 0 means no arrays: a default-built container, one after Clear, or a sized one whose
    // n + 10 overflowed.
    if (m_capacity == 0) {
        if (!m_vertices.allocate(std::size_t{kFirstCapacity} * 3) || !m_normals.allocate(kFirstCapacity)) {
            // Both arrays are released so that a half-done allocation leaves no arrays and
            // capacity 0.
            m_vertices.release();
            m_normals.release();
            reportOutOfMemory();
            return false;
        }
        m_capacity = kFirstCapacity;
    } else if (m_count + 3 >= m_capacity) {
        // Never into the last free slot: capacity 1000 holds 333 triangles.
        if (!growTo(std::size_t{m_capacity} * kGrowthFactor)) {
            return false;
        }
    }
    // Still checked after growth: a sized form whose vertex array failed, or one whose position
    // moved past the count through AddCoordinate, may lack the room.
    if (!m_vertices.hasRoom(9)) {
        return false;
    }
    m_vertices.put(first, 3);
    m_vertices.put(second, 3);
    m_vertices.put(third, 3);
    m_count += 3;
    // Each vertex widens the box. No normal is added here; the caller gives it through AddNormal.
    m_box.take(first);
    m_box.take(second);
    m_box.take(third);
    return true;
}

bool CTriangleBuffer::appendTriangles(const float* vertices, const float* normals, std::size_t count)
{
    float* vertexSlots = nullptr;
    float* normalSlots = nullptr;
    if (!slotsFor(count, vertexSlots, normalSlots)) {
        // Growing, or arrays out of step: one at a time, with AddTriangle's growth and checks.
        for (std::size_t t = 0; t < count; ++t) {
            if (!AddTriangle(vertices + 9 * t, vertices + 9 * t + 3, vertices + 9 * t + 6)) {
                return false;
            }
            AddNormal(normals + 3 * t);
        }
        return true;
    }
    std::memcpy(vertexSlots, vertices, 9 * count * sizeof(float));
    std::memcpy(normalSlots, normals, 3 * count * sizeof(float));
    // The batch's own box is merged after the copy. Because the batch follows the stored vertices,
    // the merge equals taking each vertex in turn.
    TriangleBox box;
    for (std::size_t v = 0; v < 3 * count; ++v) {
        box.take(vertices + 3 * v);
    }
    takeWritten(count, box);
    return true;
}

bool CTriangleBuffer::slotsFor(std::size_t count, float*& vertices, float*& normals)
{
    const std::size_t added = 3 * count;
    // The same strict test as AddTriangle, so a batch never takes the last vertex slot either.
    // With capacity 1000 and count 0, 333 triangles fit, but 334 do not (1002 >= 1000).
    if (m_capacity == 0 || std::size_t{m_count} + added >= m_capacity || !m_vertices.hasRoom(3 * added)
        || !m_normals.hasRoom(3 * count)) {
        return false;
    }
    // Only pointers are handed out; positions and count move in takeWritten. Any other add between
    // the two calls would write into the same slots.
    vertices = m_vertices.data.get() + m_vertices.position;
    normals = m_normals.data.get() + m_normals.position;
    return true;
}

void CTriangleBuffer::takeWritten(std::size_t count, const TriangleBox& box)
{
    // Nothing is checked here: count must be the one given to slotsFor, which found room for it.
    m_vertices.position += 9 * count;
    m_normals.position += 3 * count;
    m_count += static_cast<unsigned>(3 * count);
    m_box.take(box);
}

void CTriangleBuffer::reserveTriangles(std::size_t triangles)
{
    // Three vertices per triangle plus 5 spare. For 1000 triangles this gives 3005; the last
    // triangle starts at count 2997, and 3000 >= 3005 is false, so there is no growth on the way.
    const std::size_t capacity = 3 * triangles + kCompactSpare;
    // Only a container with nothing written, whose arrays would get larger, is resized. A capacity
    // beyond unsigned is left for AddTriangle to report.
    if (m_count != 0 || m_vertices.position != 0 || m_normals.position != 0 || capacity <= m_capacity
        || capacity > std::numeric_limits<unsigned>::max()) {
        return;
    }
    // New arrays are built aside, so a failure leaves the current ones untouched.
    Array<float> vertices;
    Array<float> normals;
    if (!vertices.allocate(capacity * 3) || !normals.allocate(capacity)) {
        return;  // AddTriangle grows and reports as usual
    }
    // Move assignment frees the old blocks and brings in positions of 0.
    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
    m_capacity = static_cast<unsigned>(capacity);
}

int CTriangleBuffer::AddNormal(const float* normal)
{
    // 0 when the normal array is absent or full; the normal is then dropped.
    if (!m_normals.hasRoom(3)) {
        return 0;
    }
    m_normals.put(normal, 3);
    return 1;
}

int CTriangleBuffer::AddColor(const float* colour)
{
    if (!m_colours.hasRoom(3)) {
        return 0;
    }
    m_colours.put(colour, 3);
    return 1;
}

unsigned CTriangleBuffer::AddVertex(const float* vertex)
{
    // The count is returned whether or not the vertex was stored.
    if (m_vertices.hasRoom(3)) {
        m_vertices.put(vertex, 3);
        ++m_count;
    }
    return m_count;
}

unsigned CTriangleBuffer::AddVertexPair(const float* a, const float* b)
{
    // Stores b before a; as with AddVertex, the count is returned either way.
    if (m_vertices.hasRoom(6)) {
        m_vertices.put(b, 3);
        m_vertices.put(a, 3);
        m_count += 2;
    }
    return m_count;
}

void CTriangleBuffer::AddCoordinate(float value)
{
    // A single float: the write position moves, but the vertex count does not.
    if (m_vertices.hasRoom(1)) {
        m_vertices.put(&value, 1);
    }
}

void CTriangleBuffer::AddNormalTwice(const float* normal)
{
    // Both copies or neither.
    if (m_normals.hasRoom(6)) {
        m_normals.put(normal, 3);
        m_normals.put(normal, 3);
    }
}

void CTriangleBuffer::AddColorTwice(const float* colour)
{
    if (m_colours.hasRoom(6)) {
        m_colours.put(colour, 3);
        m_colours.put(colour, 3);
    }
}

void CTriangleBuffer::GetBoundingBox(float* maxX, float* minX, float* maxY, float* minY, float* maxZ, float* minZ)
{
    const float* box = m_box.values();
    *maxX = box[0];
    *minX = box[1];
    *maxY = box[2];
    *minY = box[3];
    *maxZ = box[4];
    *minZ = box[5];
}

void CTriangleBuffer::SetBoundingBox(float maxX, float minX, float maxY, float minY, float maxZ, float minZ)
{
    // Replaces the running box; later adds widen it from these values.
    const float box[6] = {maxX, minX, maxY, minY, maxZ, minZ};
    m_box.set(box);
}

void CTriangleBuffer::Clear()
{
    // Write positions and the box stay; the next AddTriangle allocates afresh.
    m_vertices.release();
    m_normals.release();
    m_colours.release();
    m_flags.release();
    // With capacity 0, the next AddTriangle allocates fresh arrays and restarts the positions.
    // Other adds find no room until then.
    m_capacity = 0;
    m_count = 0;
}

void CTriangleBuffer::Rewind()
{
    // Arrays, capacity and box stay: later writes overwrite from the start, while the box still
    // covers the old vertices.
    m_vertices.position = 0;
    m_normals.position = 0;
    m_colours.position = 0;
    m_flags.position = 0;
    m_count = 0;
}

bool CTriangleBuffer::Compact()
{
    if (m_count == 0) {
        return true;
    }
    // Shrinks to count plus 5 vertices; for example, 3000 vertices in a capacity of 10000 become
    // 3005.
    const std::size_t newCapacity = std::size_t{m_count} + kCompactSpare;
    // Taken before growTo, which resets positions from the count. Restoring them keeps positions
    // that differ from the count, within the new sizes.
    const std::size_t vertexPosition = std::min(m_vertices.position, newCapacity * 3);
    const std::size_t normalPosition = std::min(m_normals.position, newCapacity);
    if (!growTo(newCapacity)) {
        return false;
    }
    m_vertices.position = vertexPosition;
    m_normals.position = normalPosition;
    return true;
}

}  // namespace modelgate

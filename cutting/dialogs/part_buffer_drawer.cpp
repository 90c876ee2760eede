#include "cutting/dialogs/part_buffer_drawer.h"

#include "modelgate/modelgate.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace cutting::dialogs {

namespace {

constexpr std::size_t kPositionFloats = 3;
constexpr std::size_t kWithNormalFloats = 6;  // position, then normal
constexpr std::size_t kTriangleCorners = 3;

// Triangles written per piece of an upload: a few megabytes staged at a time.
constexpr std::size_t kTrianglesPerPiece = std::size_t{1} << 16;

// The triangles first to first + count into target, each corner with its triangle's normal
// when there are normals.
void writeCorners(QLTriangles& part, bool withNormals, std::size_t first, std::size_t count, float* target)
{
    const float* vertex = part.GetVertices() + first * kTriangleCorners * kPositionFloats;
    const float* normal = withNormals ? part.GetNormals() + first * kPositionFloats : nullptr;
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t corner = 0; corner < kTriangleCorners; ++corner, vertex += kPositionFloats) {
            target = std::copy_n(vertex, kPositionFloats, target);
            if (withNormals) {
                target = std::copy_n(normal + k * kPositionFloats, kPositionFloats, target);
            }
        }
    }
}

// Sizes the bound buffer for the triangles' values and fills it piece by piece:
// write(first triangle, count, target) stages a piece, so no second copy of the whole part
// is held. False when GL had no room.
template <class Value, class Write>
bool fillBound(QOpenGLExtraFunctions& gl, GLenum target, std::size_t triangles, std::size_t valuesPerTriangle,
               Write write)
{
    const auto bytes = static_cast<GLsizeiptr>(triangles * valuesPerTriangle * sizeof(Value));
    gl.glBufferData(target, bytes, nullptr, GL_STATIC_DRAW);
    GLint64 stored = 0;
    gl.glGetBufferParameteri64v(target, GL_BUFFER_SIZE, &stored);
    if (stored != bytes) {
        return false;
    }
    std::vector<Value> piece(std::min(triangles, kTrianglesPerPiece) * valuesPerTriangle);
    for (std::size_t first = 0; first < triangles; first += kTrianglesPerPiece) {
        const std::size_t count = std::min(kTrianglesPerPiece, triangles - first);
        write(first, count, piece.data());
        gl.glBufferSubData(target, static_cast<GLintptr>(first * valuesPerTriangle * sizeof(Value)),
                           static_cast<GLsizeiptr>(count * valuesPerTriangle * sizeof(Value)), piece.data());
    }
    return true;
}

}  // namespace

bool PartBufferDrawer::Upload(QLTriangles& part)
{
    const std::size_t triangles = part.GetTriangleCount();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (triangles == 0 || part.GetVertices() == nullptr || context == nullptr
        || triangles * kTriangleCorners > static_cast<std::size_t>(std::numeric_limits<GLsizei>::max())) {
        return false;
    }
    QOpenGLExtraFunctions& gl = *context->extraFunctions();
    const float* normals = part.GetNormals();
    m_withNormals = normals != nullptr;
    const std::size_t corners = triangles * kTriangleCorners;
    const std::size_t floatsPerTriangle = kTriangleCorners * (m_withNormals ? kWithNormalFloats : kPositionFloats);
    if ((!m_vertices.isCreated() && !m_vertices.create()) || !m_vertices.bind()) {
        return false;
    }
    const bool written = fillBound<float>(gl, GL_ARRAY_BUFFER, triangles, floatsPerTriangle,
                                          [&](std::size_t first, std::size_t count, float* target) {
                                              writeCorners(part, m_withNormals, first, count, target);
                                          });
    m_vertices.release();
    if (!written) {
        return false;
    }
    // The indices only count the corners, so they stay while the triangle count does (an
    // apply moves the part, never changes the count).
    if (static_cast<std::size_t>(m_indexCount) != corners) {
        m_indexCount = 0;
        if ((!m_indices.isCreated() && !m_indices.create()) || !m_indices.bind()) {
            return false;
        }
        // In one piece: under software GL, drawing through an index buffer written piece by
        // piece measured several times slower.
        std::vector<std::uint32_t> indices(corners);
        std::iota(indices.begin(), indices.end(), std::uint32_t{0});
        const auto bytes = static_cast<GLsizeiptr>(corners * sizeof(std::uint32_t));
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indices.data(), GL_STATIC_DRAW);
        GLint64 stored = 0;
        gl.glGetBufferParameteri64v(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &stored);
        const bool counted = stored == bytes;
        m_indices.release();
        if (!counted) {
            return false;
        }
        m_indexCount = static_cast<GLsizei>(corners);
    }
    if (m_withNormals) {
        std::copy_n(normals + (triangles - 1) * kPositionFloats, kPositionFloats, m_lastNormal.begin());
    }
    return true;
}

void PartBufferDrawer::Draw(QLTriangles* part)
{
    if (m_dirty) {
        m_dirty = false;
        if (part == nullptr || !Upload(*part)) {
            Release();
        }
    }
    if (m_indexCount == 0 || !m_vertices.bind()) {
        return;
    }
    if (!m_indices.bind()) {
        m_vertices.release();
        return;
    }
    const auto stride =
        static_cast<GLsizei>((m_withNormals ? kWithNormalFloats : kPositionFloats) * sizeof(float));
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kPositionFloats, GL_FLOAT, stride, nullptr);
    if (m_withNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        // GL takes a buffer offset in the pointer's place.
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(kPositionFloats * sizeof(float)));
    }
    // By index, though every corner is its own: under software GL the same corners drawn as
    // plain arrays measured about three times slower.
    glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr);
    glPopClientAttrib();
    m_indices.release();
    m_vertices.release();
    glPopAttrib();
    if (m_withNormals) {
        glNormal3fv(m_lastNormal.data());
    }
}

void PartBufferDrawer::Release()
{
    m_vertices.destroy();
    m_indices.destroy();
    m_indexCount = 0;
}

}  // namespace cutting::dialogs

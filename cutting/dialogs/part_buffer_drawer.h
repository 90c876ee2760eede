#pragma once

// The part layer of the part preview: the part's triangles in a vertex buffer (per corner its
// position and its triangle's normal, interleaved) drawn through an index buffer, lit from the
// eye by light 0 on both sides. Marked dirty when the part moved; the vertex buffer is filled
// again at the next draw (context current, in paintGL), so an apply uploads the part once.
//
// A part without normals is drawn with GL's current normal, as its immediate drawing does;
// a part with normals is taken to have one per triangle, as the part's transform does.

#include <QOpenGLBuffer>

#include <GL/gl.h>

#include <array>

class QLTriangles;

namespace cutting::dialogs {

class PartBufferDrawer {
public:
    PartBufferDrawer() = default;
    PartBufferDrawer(const PartBufferDrawer&) = delete;
    PartBufferDrawer& operator=(const PartBufferDrawer&) = delete;
    // The buffers go with QOpenGLBuffer, at once when their context is current, otherwise
    // when the context next is; Release frees them before, with the context current.
    ~PartBufferDrawer() = default;

    void MarkDirty() { m_dirty = true; }
    void Draw(QLTriangles* part);
    void Release();

private:
    bool Upload(QLTriangles& part);

    QOpenGLBuffer m_vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_indices{QOpenGLBuffer::IndexBuffer};
    GLsizei m_indexCount = 0;
    bool m_withNormals = false;
    // Where the immediate drawing leaves GL's current normal: the last triangle's.
    std::array<GLfloat, 3> m_lastNormal{};
    bool m_dirty = true;
};

}  // namespace cutting::dialogs

// The container's OpenGL drawing. Called by the UI inside paintGL with its context current;
// nothing else in the library touches GL.
#include "modelgate/triangle_buffer.h"

#include <GL/gl.h>

#include <algorithm>

namespace modelgate {

void CTriangleBuffer::DrawStrip(const float* normal)
{
    if (!m_vertices.data || m_count == 0) {
        return;
    }
    glVertexPointer(3, GL_FLOAT, 0, m_vertices.data.get());
    glNormal3fv(normal);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_count));
}

void CTriangleBuffer::DrawTriangles()
{
    glBegin(GL_TRIANGLES);
    if (m_vertices.data) {
        // Whole triangles only: a vertex past the last complete triangle is not drawn.
        const std::size_t triangles = std::min<std::size_t>(m_count / 3, m_vertices.size / 9);
        const float* vertex = m_vertices.data.get();
        const float* normal = m_normals.data.get();
        for (std::size_t k = 0; k < triangles; ++k, vertex += 9) {
            if (normal != nullptr && 3 * k + 3 <= m_normals.position) {
                glNormal3fv(normal + 3 * k);
            }
            glVertex3fv(vertex);
            glVertex3fv(vertex + 3);
            glVertex3fv(vertex + 6);
        }
    }
    glEnd();
}

void CTriangleBuffer::DrawGrid()
{
    m_flags.position = 0;
    if (m_rows <= 1 || !m_vertices.data || !m_normals.data || !m_colours.data) {
        return;
    }
    const std::size_t perStrip = 2 * std::size_t{m_columns};
    const std::size_t stored = m_count;
    std::size_t index = 0;  // vertex, normal and colour index across the container
    for (unsigned strip = 0; strip + 1 < m_rows; ++strip) {
        if (index + perStrip > stored || 3 * (index + perStrip) > m_normals.size
            || 3 * (index + perStrip) > m_colours.size) {
            break;  // draw only what was stored
        }
        glBegin(GL_TRIANGLE_STRIP);
        for (std::size_t i = 0; i < perStrip; ++i, ++index) {
            std::size_t normalIndex = index;
            if (i >= 2) {
                const bool sharesNormal = m_flags.position < m_flags.size && m_flags.data[m_flags.position] != 0;
                ++m_flags.position;
                if (sharesNormal) {
                    normalIndex = index - 2;  // the previous vertex on the same side
                }
            }
            glNormal3fv(m_normals.data.get() + 3 * normalIndex);
            glColor3fv(m_colours.data.get() + 3 * index);
            glVertex3fv(m_vertices.data.get() + 3 * index);
        }
        glEnd();
    }
}

}  // namespace modelgate

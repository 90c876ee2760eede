/*
 * Queues trace pieces, each holding an index into a list of transforms. SetTransform appends a
 * matrix only when it differs from the last one, so a stretch of pieces under the same transform
 * shares one entry. DrawAndClear walks the pieces in order and reloads the model-view only when
 * that index changes. It groups consecutive segments into one GL_LINES batch and hands whole moves
 * to PathDrawer outside any batch. Clear keeps the transform in force, so the queue never loses
 * it.
 */
#include "toolpath/ui/trace_queue.h"

#include <GL/gl.h>

namespace toolpath {

void TraceQueue::SetTransform(const simulate::Matrix4& transform)
{
    // m_transforms starts with the identity and Clear keeps one entry, so back() always exists.
    if (m_transforms.back() != transform) {
        m_transforms.push_back(transform);
    }
}

void TraceQueue::AddSegment(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind)
{
    // The last entry is the transform in force when the segment came.
    m_pieces.push_back({from, to, kind, 0, false, static_cast<std::uint32_t>(m_transforms.size() - 1)});
}

void TraceQueue::AddWholeMove(std::uint32_t move)
{
    m_pieces.push_back({{}, {}, nc::kItemFeed, move, true, static_cast<std::uint32_t>(m_transforms.size() - 1)});
}

void TraceQueue::Clear()
{
    m_pieces.clear();
    // The transform in force stays for the pieces to come.
    const simulate::Matrix4 current = m_transforms.back();
    m_transforms.assign(1, current);
}

void TraceQueue::DrawAndClear(const PathScene& scene, PathDrawer& drawer)
{
    // The value equals the list's size and is never a valid index, so the first piece always loads
    // its matrix.
    std::uint32_t loaded = static_cast<std::uint32_t>(m_transforms.size());  // none yet
    bool open = false;  // a GL_LINES batch of segments
    const ColourF* colour = nullptr;
    // The batch must be ended before glLoadMatrixf or other drawing, since GL allows only vertex
    // data between glBegin and glEnd.
    const auto close = [&open] {
        if (open) {
            glEnd();
            open = false;
        }
    };
    for (const Piece& piece : m_pieces) {
        if (piece.transform != loaded) {
            close();
            loaded = piece.transform;
            // Model-view is the scene's view multiplied by the piece's transform.
            glLoadMatrixf(simulate::multiply(scene.modelView, m_transforms[loaded]).data());
        }
        if (piece.whole) {
            close();
            simulate::Matrix4 transform = m_transforms[loaded];
            drawer.DrawMove(scene, piece.move, transform);
            // The GL colour after DrawMove is unknown here, so the next segment sets its own
            // colour again.
            colour = nullptr;
            continue;
        }
        const ColourF* wanted = KindColour(*scene.colours, piece.kind);
        // A kind with no colour is not drawn.
        if (wanted == nullptr) {
            continue;
        }
        if (!open) {
            glBegin(GL_LINES);
            open = true;
        }
        // Colours are compared by pointer, so glColor is issued only when the colour changes
        // within the run.
        if (wanted != colour) {
            colour = wanted;
            glColor3fv(colour->data());
        }
        glVertex3f(piece.from.x, piece.from.y, piece.from.z);
        glVertex3f(piece.to.x, piece.to.y, piece.to.z);
    }
    close();
    glLoadMatrixf(scene.modelView.data());
    Clear();
}

}  // namespace toolpath

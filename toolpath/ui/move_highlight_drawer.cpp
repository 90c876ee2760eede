/*
 * Draws one highlighted move. The scene is copied with a colour table in which every kind has the
 * highlight colour, and the path drawer draws the move from that copy. Lighting, the depth test
 * and depth writes are off while it draws. The GL attributes and the matrix are restored
 * afterwards.
 */
#include "toolpath/ui/move_highlight_drawer.h"

#include <GL/gl.h>

namespace toolpath {

MoveHighlightDrawer::MoveHighlightDrawer(const simulate::UnitCircleTable& circle) : m_drawer(circle) {}

void MoveHighlightDrawer::Draw(const PathScene& scene, const ColourF& colour, std::uint32_t move,
                               const EdgeStop& edge, std::uint32_t from, std::uint32_t to, float lineWidth)
{
    // An index past the item count draws nothing and leaves the GL state untouched.
    if (move >= scene.records.items.size()) {
        return;
    }
    // The scene copy points at this member, so the table must stay alive while the drawer draws
    // from it.
    m_colours.rapid = m_colours.feed = m_colours.clockwise = m_colours.counterClockwise = m_colours.other = colour;
    PathScene highlight = scene;
    highlight.colours = &m_colours;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glLineWidth(lineWidth);
    glPushMatrix();
    simulate::Matrix4 transform = simulate::identityMatrix();
    // The edge stop's move outside the shown range is drawn as its partial part only. For example,
    // with from 10, to 20 and edge move 25, this branch is taken.
    if (edge.set && edge.move == move && (move < from || move >= to)) {
        glColor3fv(colour.data());
        m_drawer.DrawPartialMoveOutside(highlight, edge, from, to, transform);
    } else {
        // Every other move loads the scene's model-view with the move's item transform applied.
        glLoadMatrixf(MultiplyItemTransform(scene.records, move, transform, scene.modelView).data());
        m_drawer.DrawMove(highlight, move, transform);
    }
    glPopMatrix();
    glPopAttrib();
}

}  // namespace toolpath

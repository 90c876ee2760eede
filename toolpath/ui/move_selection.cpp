/*
 * Finds the move under a cursor position with OpenGL selection mode. LowestHit draws the range
 * once, named by move index. For a large range it first names blocks of kSelectionBlock moves,
 * then redraws only the moves of the lowest block hit. Pass sets a pick matrix around the cursor,
 * draws lines and tessellated arcs with the depth test off, and reads the hit records from
 * m_buffer. The edge stop's move outside the shown range is drawn only as its partial part.
 * m_points is reused for the vertices of every arc.
 */
#include "toolpath/ui/move_selection.h"

#include "simulate/arc_vertices.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace toolpath {
namespace {

// A hit record: the name count, the smallest and largest depth, then the names.
constexpr std::size_t kRecordHeader = 3;

template <class Records>
bool holds(const Records& records, std::int32_t index)
{
    // Negative indexes, and indexes at or past the table size, count as absent.
    return index >= 0 && static_cast<std::size_t>(index) < records.size();
}

}  // namespace

MoveSelection::MoveSelection(const simulate::UnitCircleTable& circle) : m_circle(circle), m_partial(circle)
{
    // Reserving this many vertices up front means arcs up to that count need no reallocation of
    // m_points.
    m_points.reserve(simulate::kMaxArcVertices);
}

std::optional<std::uint64_t> MoveSelection::LowestHit(const IdScene& scene, std::uint64_t transformOf,
                                                      std::uint64_t first, std::uint64_t last, int x, int y)
{
    const std::uint64_t moves = scene.path.records.items.size();
    // An inverted range, or a first index past the moves, finds nothing.
    if (first >= moves || first > last) {
        return std::nullopt;
    }
    // A last index past the end is cut back to the final move.
    last = std::min(last, moves - 1);
    // With B = kSelectionBlock, a range of at most B moves is picked in one pass.
    if (last - first < kSelectionBlock) {
        return Pass(scene, transformOf, first, last, false, x, y);
    }
    const std::optional<std::uint64_t> block = Pass(scene, transformOf, first, last, true, x, y);
    if (!block) {
        return std::nullopt;
    }
    // Block names count from the range start. For example, with first 100 and block 2 hit, the
    // second pass covers moves 100 + 2B through 100 + 3B - 1, clipped to last.
    const std::uint64_t start = first + *block * kSelectionBlock;
    return Pass(scene, transformOf, start, std::min(last, start + kSelectionBlock - 1), false, x, y);
}

std::optional<std::uint64_t> MoveSelection::Pass(const IdScene& scene, std::uint64_t transformOf,
                                                 std::uint64_t first, std::uint64_t last, bool blocks, int x, int y)
{
    const nc::PathRecordsView& records = scene.path.records;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The buffer must be given before glRenderMode switches to GL_SELECT.
    glSelectBuffer(static_cast<GLsizei>(m_buffer.size()), m_buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // A name must be on the stack for glLoadName to replace.
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The window y axis counts up from the bottom, and the cursor is scaled by the pixel ratio.
    // For example, viewport height 800, y 100 and ratio 2 give a pick y of 600.
    gluPickMatrix(x * scene.pixelRatio, viewport[3] - y * scene.pixelRatio, kSelectionBoxPixels, kSelectionBoxPixels,
                  viewport);
    // The pick matrix is loaded first, so it narrows the scene's own projection to the box.
    glMultMatrixf(scene.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    simulate::Matrix4 transform = simulate::identityMatrix();
    // The item transform of transformOf is applied to the whole pass.
    glLoadMatrixf(MultiplyItemTransform(records, static_cast<std::uint32_t>(transformOf), transform,
                                        scene.path.modelView)
                      .data());
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    // With the depth test and depth writes off, every move inside the box produces a hit, not only
    // the front one.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (blocks) {
        for (std::uint64_t start = first, block = 0; start <= last; start += kSelectionBlock, ++block) {
            glLoadName(static_cast<GLuint>(block));
            DrawBlockForSelection(scene, start, std::min(last, start + kSelectionBlock - 1), transform);
        }
    } else {
        for (std::uint64_t i = first; i <= last; ++i) {
            // Each move's name is its index cast to GLuint.
            glLoadName(static_cast<GLuint>(i));
            DrawMoveForSelection(scene, i, transform);
        }
    }
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Leaving selection mode returns the hit count, or -1 when the buffer overflowed.
    const GLint hits = glRenderMode(GL_RENDER);
    glPopMatrix();
    return LowestName(hits);
}

std::optional<std::uint64_t> MoveSelection::LowestName(GLint hits) const
{
    // An overflow (-1) leaves as many whole records as fit.
    std::optional<std::uint64_t> lowest;
    std::size_t at = 0;
    // With a negative count, the loop runs until the records in the buffer run out.
    for (GLint record = 0; hits < 0 || record < hits; ++record) {
        // The loop stops when no header followed by at least one name fits in the rest of the
        // buffer.
        if (at + kRecordHeader >= m_buffer.size()) {
            break;
        }
        const std::size_t names = m_buffer[at];
        if (names > 0 && at + kRecordHeader + names <= m_buffer.size()) {
            // The last name of the record is the one set by glLoadName, which is a move index or a
            // block index.
            const std::uint64_t name = m_buffer[at + kRecordHeader + names - 1];
            // The lowest index wins: hits on moves 42 and 17, for example, give 17.
            lowest = lowest ? std::min(*lowest, name) : name;
        }
        // The length of a record that does not fit still moves the position past it, so the next
        // check ends the loop.
        at += kRecordHeader + names;
    }
    return lowest;
}

bool MoveSelection::IsPartialEdge(const IdScene& scene, std::uint64_t move) const
{
    const EdgeStop& edge = scene.edge;
    return edge.set && edge.move == move && (move < scene.from || move >= scene.to);
}

void MoveSelection::DrawBlockForSelection(const IdScene& scene, std::uint64_t first, std::uint64_t last,
                                          simulate::Matrix4& transform)
{
    const nc::PathRecordsView& records = scene.path.records;
    glBegin(GL_LINES);
    for (std::uint64_t i = first; i <= last; ++i) {
        const nc::PathItem& item = records.items[i];
        // The batch is closed around the partial move, because DrawMoveForSelection issues its own
        // begin and end.
        if (IsPartialEdge(scene, i)) {
            glEnd();
            DrawMoveForSelection(scene, i, transform);
            glBegin(GL_LINES);
        } else if (item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed) {
            if (holds(records.lines, item.index)) {
                const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
                glVertex3f(line.startX, line.startY, line.startZ);
                glVertex3f(line.endX, line.endY, line.endZ);
            }
        } else if ((item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) && holds(records.arcs, item.index)) {
            // The arc is tessellated at the scene zoom into m_points. CcwSpan is told whether the
            // arc is clockwise.
            simulate::CcwArc(m_circle, CcwSpan(records.arcs[static_cast<std::size_t>(item.index)],
                                               item.kind == nc::kItemCwArc),
                             scene.path.zoom, m_points);
            // Each pair of consecutive points becomes a separate segment, so the whole block stays
            // one GL_LINES batch.
            for (std::size_t p = 1; p < m_points.size(); ++p) {
                glVertex3fv(&m_points[p - 1].x);
                glVertex3fv(&m_points[p].x);
            }
        }
    }
    glEnd();
}

void MoveSelection::DrawMoveForSelection(const IdScene& scene, std::uint64_t move, simulate::Matrix4& transform)
{
    const nc::PathRecordsView& records = scene.path.records;
    if (IsPartialEdge(scene, move)) {
        // Only the part the run has drawn can be under the cursor.
        simulate::Matrix4 partial = transform;
        m_partial.DrawPartialMoveOutside(scene.path, scene.edge, scene.from, scene.to, partial);
        return;
    }
    const nc::PathItem& item = records.items[move];
    if (item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed) {
        if (holds(records.lines, item.index)) {
            const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
            glBegin(GL_LINES);
            glVertex3f(line.startX, line.startY, line.startZ);
            glVertex3f(line.endX, line.endY, line.endZ);
            glEnd();
        }
    } else if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        if (holds(records.arcs, item.index)) {
            simulate::CcwArc(m_circle, CcwSpan(records.arcs[static_cast<std::size_t>(item.index)],
                                               item.kind == nc::kItemCwArc),
                             scene.path.zoom, m_points);
            // A single move can use a line strip, because it opens its own begin and end.
            glBegin(GL_LINE_STRIP);
            for (const simulate::Point3f& p : m_points) {
                glVertex3fv(&p.x);
            }
            glEnd();
        }
    }
}

}  // namespace toolpath

#pragma once

// The path layer of the tool-path view: the moves of the shown range in the colour of
// their kind, under the program's transforms, the piece of the move a run stopped in, and
// the envelope box. Straight from the move records each time the trace is redrawn: the
// range goes through one vertex buffer of bounded size, refilled and drawn batch by batch,
// as line strips along the moves that join end to start (a software GL shades every vertex
// it is given, and a finishing path is nearly all joined); single moves go in immediate
// mode. Immediate mode hands the whole path to the GL in its own small buffers, and a
// software GL allocates and clears a new one each time one fills, which cost more than the
// drawing. The caller has the context current and passes the model-view matrix it drew
// under (CPU), so the transforms load base x transform instead of popping and pushing the
// stack.

#include "toolpath/path_items.h"
#include "toolpath/view_settings.h"

#include "nc/path_extents.h"
#include "nc/path_records.h"
#include "simulate/arc_vertices.h"
#include "simulate/matrix4.h"
#include "simulate/unit_circle_table.h"

#include <QOpenGLBuffer>
#include <qopengl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolpath {

// What one drawing of the path reads.
struct PathScene {
    nc::PathRecordsView records;
    const ViewSettings* colours = nullptr;
    float zoom = 1.0f;
    simulate::Matrix4 modelView{};  // the caller's, loaded in the context
};

// The colour of a move kind's path; null for kinds drawn in none.
const ColourF* KindColour(const ViewSettings& colours, std::int32_t kind);

class PathDrawer {
public:
    // The table must outlive the drawer.
    explicit PathDrawer(const simulate::UnitCircleTable& circle);

    // The moves from..to (exclusive) in program order while keepRunning (null: to the
    // end) says to go on; a program end stops there, a transform change draws the later
    // moves under its transform, tool changes draw nothing. Then the edge stop's piece.
    // The model-view matrix is the scene's again afterwards.
    void DrawToolPath(const PathScene& scene, std::uint32_t from, std::uint32_t to, const EdgeStop& edge,
                      simulate::Matrix4& drawingTransform, const std::atomic<bool>* keepRunning = nullptr);
    // One whole move in its colour under transform (a transform change loads it).
    void DrawMove(const PathScene& scene, std::uint32_t move, simulate::Matrix4& transform);
    // The edge stop's move from its start to the stop point, in its colour; the
    // outside variant keeps the caller's colour and draws only when the move lies outside
    // from..to (the picking passes).
    void DrawPartialMove(const PathScene& scene, const EdgeStop& edge, simulate::Matrix4& drawingTransform);
    void DrawPartialMoveOutside(const PathScene& scene, const EdgeStop& edge, std::uint32_t from, std::uint32_t to,
                                simulate::Matrix4& drawingTransform);
    // The box of the extents, in the caller's matrix, when shown and the program has items.
    static void DrawPathEnvelope(const nc::PathExtents& extents, std::size_t itemCount, bool shown);
    // Frees the batch buffer, with the context it was drawn in current; without a call it
    // goes with that context.
    void Release();

private:
    // A vertex of the path batch: where, then its colour.
    struct BatchVertex {
        float x, y, z;
        float r, g, b;
    };

    void DrawPartial(const PathScene& scene, const EdgeStop& edge, simulate::Matrix4& drawingTransform, bool colour);
    // Draws the arc inside an open GL_LINES batch, which stays open.
    void EmitArc(const nc::PathArc& arc, bool clockwise, float zoom);
    void EmitPoints();
    // The path batch: segments appended in drawing order, drawn when full or flushed.
    // Segments that join end to start go as line strips; under flat shading a strip's
    // segment takes the colour of its last vertex, so each vertex carries the colour of
    // the segment it ends and a change of kind does not break the strip. The rest go as
    // separate segments: a draw per strip costs a software GL more than the vertex it
    // saves. Draws the batch first when the vertices would not fit in it.
    void MakeRoom(std::size_t vertices);
    // The segment from a to b: it continues the batch's last strip or segment when a is
    // bit for bit its last vertex (the GL then sees the very vertex a separate segment
    // would give it).
    void AppendSegment(const simulate::Point3f& a, const simulate::Point3f& b, const ColourF& colour);
    // The segment from the batch's last vertex to b, as a strip.
    void ContinueStrip(const simulate::Point3f& b, const ColourF& colour);
    void StartStripAtLastPair();
    void AppendLine(const nc::PathLine& line, const ColourF& colour);
    void AppendArc(const nc::PathArc& arc, bool clockwise, float zoom, const ColourF& colour);
    void FlushBatch();
    // Binds the batch buffer, made at the first call; false when the GL gave none.
    bool BindBatchBuffer();

    using MultiDrawArrays = void(QOPENGLF_APIENTRYP)(GLenum, const GLint*, const GLsizei*, GLsizei);

    const simulate::UnitCircleTable& m_circle;
    std::vector<simulate::Point3f> m_points;
    QOpenGLBuffer m_buffer{QOpenGLBuffer::VertexBuffer};
    bool m_buffered = false;           // this drawing's batches go through m_buffer
    std::vector<BatchVertex> m_batch;  // sized at construction: its address holds
    std::size_t m_used = 0;            // the batch's vertices so far
    bool m_stripOpen = false;          // the batch's last run is a strip
    // The batch in drawing order: runs of separate segments and strips.
    struct Run {
        GLenum mode;  // GL_LINES or GL_LINE_STRIP
        GLint first;
        GLsizei count;
    };
    std::vector<Run> m_runs;
    // The strips of one multiple draw.
    std::vector<GLint> m_stripFirsts;
    std::vector<GLsizei> m_stripCounts;
    MultiDrawArrays m_multiDraw = nullptr;  // null: one draw per strip
};

}  // namespace toolpath

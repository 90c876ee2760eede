/*
 * Draws tool-path moves with the fixed-function GL. The range drawing fills a batch of coloured
 * vertices. Consecutive segments that share an endpoint bit for bit become line strips, and the
 * rest become GL_LINES runs. The batch is drawn through a vertex buffer, or from client memory,
 * whenever it fills, a transform change intervenes, or the range ends. Single moves, the edge
 * stop's partial move and the envelope box go in immediate mode. Arcs become polylines from the
 * shared unit-circle table, written into one reused point vector.
 */
#include "toolpath/ui/path_drawer.h"

#include "simulate/arc_angles.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace toolpath {
namespace {

// Vertices drawn per batch of the path: small enough to stay in the cache while the GL
// reads them, large enough that a draw call per batch costs nothing; an arc of the most
// points, as a strip of its own, fits an empty batch.
constexpr std::size_t kBatchVertices = 16384;
// AppendArc calls MakeRoom once for a whole arc, and that flushes at most once, so an arc of the
// most points must fit a freshly emptied batch.
static_assert(kBatchVertices >= simulate::kMaxArcVertices);
// Every run has two vertices at least.
constexpr std::size_t kBatchRuns = kBatchVertices / 2;

// The envelope box's colour.
constexpr float kEnvelopeRed = 1.0f;
constexpr float kEnvelopeGreen = 0.5f;
constexpr float kEnvelopeBlue = 1.0f;

// True only for a non-negative index below the table size, so items with a negative or stale index
// are skipped rather than read.
template <class Records>
bool holds(const Records& records, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < records.size();
}

// Only the five drawable kinds get a colour; every other kind gets null, which DrawMove treats as
// nothing to draw.
const ColourF* kindColour(const ViewSettings& colours, std::int32_t kind)
{
    switch (kind) {
    case nc::kItemRapid:
        return &colours.rapid;
    case nc::kItemFeed:
        return &colours.feed;
    case nc::kItemCwArc:
        return &colours.clockwise;
    case nc::kItemCcwArc:
        return &colours.counterClockwise;
    case nc::kItemCycleFeed:
        return &colours.other;
    default:
        return nullptr;
    }
}

// Bit for bit the same point: the strip's shared vertex is then exactly the segment's own.
bool samePoint(const simulate::Point3f& a, const simulate::Point3f& b)
{
    // Compares raw bits rather than using float ==, so 0.0 and -0.0 differ and a NaN matches
    // itself. A strip then joins only where the stored vertex is exactly the new start.
    return std::bit_cast<std::array<std::uint32_t, 3>>(a) == std::bit_cast<std::array<std::uint32_t, 3>>(b);
}

// Cycle feeds are drawn as straight segments like rapids and feeds; the remaining coloured kinds
// are the two arcs.
bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

}  // namespace

const ColourF* KindColour(const ViewSettings& colours, std::int32_t kind) { return kindColour(colours, kind); }

// The batch is sized once and never resized, so the address given to glVertexPointer when no
// buffer exists stays valid across batches.
PathDrawer::PathDrawer(const simulate::UnitCircleTable& circle) : m_circle(circle)
{
    m_points.reserve(simulate::kMaxArcVertices);
    m_batch.resize(kBatchVertices);
    m_runs.reserve(kBatchRuns);
    m_stripFirsts.reserve(kBatchRuns);
    m_stripCounts.reserve(kBatchRuns);
}

// Example: with 16382 vertices used, a line's 2 still fit, but a 3-point arc does not, so the
// batch is drawn and emptied first.
void PathDrawer::MakeRoom(std::size_t vertices)
{
    if (m_used + vertices > kBatchVertices) {
        FlushBatch();  // a strip going on starts again at its last point in the next batch
    }
}

// Called when a segment joins the previous one while the last run is GL_LINES, which then holds at
// least one pair. That run's trailing pair is split off as a two-vertex strip, and the run is
// dropped if it empties. Example: a run with first 0 and count 6 becomes count 4, plus a strip
// with first 4 and count 2.
void PathDrawer::StartStripAtLastPair()
{
    // The run's last pair becomes the strip's first segment, in place.
    Run& lines = m_runs.back();
    lines.count -= 2;
    const GLint first = lines.first + lines.count;
    if (lines.count == 0) {
        m_runs.pop_back();
    }
    m_runs.push_back({GL_LINE_STRIP, first, 2});
    m_stripOpen = true;
}

// Writes without a bounds check, so the caller's MakeRoom must already have reserved this vertex.
void PathDrawer::ContinueStrip(const simulate::Point3f& b, const ColourF& colour)
{
    if (!m_stripOpen) {
        StartStripAtLastPair();
    }
    m_batch[m_used++] = {b.x, b.y, b.z, colour[0], colour[1], colour[2]};
    ++m_runs.back().count;
}

// There are three cases. If a matches the last vertex, only b is added, as a strip. If the batch
// is empty or ends in a strip, a new GL_LINES run starts at m_used. Otherwise the pair extends the
// current GL_LINES run.
void PathDrawer::AppendSegment(const simulate::Point3f& a, const simulate::Point3f& b, const ColourF& colour)
{
    if (m_used != 0 && samePoint(a, {m_batch[m_used - 1].x, m_batch[m_used - 1].y, m_batch[m_used - 1].z})) {
        ContinueStrip(b, colour);
        return;
    }
    if (m_used == 0 || m_stripOpen) {
        m_runs.push_back({GL_LINES, static_cast<GLint>(m_used), 0});
        m_stripOpen = false;
    }
    m_batch[m_used++] = {a.x, a.y, a.z, colour[0], colour[1], colour[2]};
    m_batch[m_used++] = {b.x, b.y, b.z, colour[0], colour[1], colour[2]};
    m_runs.back().count += 2;
}

void PathDrawer::AppendLine(const nc::PathLine& line, const ColourF& colour)
{
    // A line reserves two vertices, though a joining line uses only one.
    MakeRoom(2);
    AppendSegment({line.startX, line.startY, line.startZ}, {line.endX, line.endY, line.endZ}, colour);
}

void PathDrawer::AppendArc(const nc::PathArc& arc, bool clockwise, float zoom, const ColourF& colour)
{
    simulate::CcwArc(m_circle, CcwSpan(arc, clockwise), zoom, m_points);
    // An arc that yields fewer than two points draws nothing and leaves the batch untouched.
    if (m_points.size() < 2) {
        return;
    }
    // In the order of the points, a clockwise arc's backwards: a segment drawn the other
    // way round may light other pixels at its ends.
    MakeRoom(m_points.size());
    // The first pair either joins the previous move or is turned into a strip by the next point.
    // Either way the arc ends as one strip, adding n or n-1 vertices for n points.
    AppendSegment(m_points[0], m_points[1], colour);
    for (std::size_t i = 2; i < m_points.size(); ++i) {
        ContinueStrip(m_points[i], colour);
    }
}

// An empty batch issues nothing. Otherwise the used vertices are uploaded when a buffer is bound;
// without one, the GL reads m_batch directly. The runs are then drawn in order and the batch is
// reset.
void PathDrawer::FlushBatch()
{
    if (m_used == 0) {
        return;
    }
    if (m_buffered) {
        // Overwrites from offset 0. The buffer was allocated at the full batch size, and MakeRoom
        // keeps m_used within it.
        m_buffer.write(0, m_batch.data(), static_cast<int>(m_used * sizeof(BatchVertex)));
    }
    // In order, since of two segments at the same depth the later one shows: each run of
    // separate segments in one draw, the strips between them in another.
    for (std::size_t i = 0; i < m_runs.size();) {
        if (m_runs[i].mode == GL_LINES) {
            glDrawArrays(GL_LINES, m_runs[i].first, m_runs[i].count);
            ++i;
            continue;
        }
        // Consecutive strip runs are gathered into one call. A GL_LINES run ends the gathering, so
        // draw order is kept.
        m_stripFirsts.clear();
        m_stripCounts.clear();
        for (; i < m_runs.size() && m_runs[i].mode == GL_LINE_STRIP; ++i) {
            m_stripFirsts.push_back(m_runs[i].first);
            m_stripCounts.push_back(m_runs[i].count);
        }
        if (m_multiDraw != nullptr) {
            m_multiDraw(GL_LINE_STRIP, m_stripFirsts.data(), m_stripCounts.data(),
                        static_cast<GLsizei>(m_stripCounts.size()));
        } else {
            for (std::size_t k = 0; k < m_stripCounts.size(); ++k) {
                glDrawArrays(GL_LINE_STRIP, m_stripFirsts[k], m_stripCounts[k]);
            }
        }
    }
    m_used = 0;
    m_runs.clear();
    m_stripOpen = false;
}

// The buffer is created, bound and sized once; later calls only bind it. If the allocated size
// comes back different, it is unbound and destroyed and the call returns false. The next drawing
// then tries again and meanwhile uses client memory.
bool PathDrawer::BindBatchBuffer()
{
    if (m_buffer.isCreated()) {
        return m_buffer.bind();
    }
    if (!m_buffer.create() || !m_buffer.bind()) {
        return false;
    }
    m_buffer.allocate(static_cast<int>(kBatchVertices * sizeof(BatchVertex)));
    if (m_buffer.size() == static_cast<int>(kBatchVertices * sizeof(BatchVertex))) {
        return true;
    }
    QOpenGLBuffer::release(QOpenGLBuffer::VertexBuffer);
    m_buffer.destroy();
    return false;
}

void PathDrawer::Release() { m_buffer.destroy(); }

// Emits consecutive point pairs as separate segments, so n points give n-1 segments. The caller
// must have opened GL_LINES.
void PathDrawer::EmitPoints()
{
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        glVertex3fv(&m_points[i - 1].x);
        glVertex3fv(&m_points[i].x);
    }
}

// Closes the caller's GL_LINES, draws the strip, and reopens GL_LINES so the caller's own glEnd
// still matches.
void PathDrawer::EmitArc(const nc::PathArc& arc, bool clockwise, float zoom)
{
    simulate::CcwArc(m_circle, CcwSpan(arc, clockwise), zoom, m_points);
    // A strip of its own: half the vertices of separate segments, the same pixels.
    glEnd();
    glBegin(GL_LINE_STRIP);
    for (const simulate::Point3f& p : m_points) {
        glVertex3fv(&p.x);
    }
    glEnd();
    glBegin(GL_LINES);
}

void PathDrawer::DrawToolPath(const PathScene& scene, std::uint32_t from, std::uint32_t to, const EdgeStop& edge,
                              simulate::Matrix4& drawingTransform, const std::atomic<bool>* keepRunning)
{
    const nc::PathRecordsView& records = scene.records;
    const ViewSettings& colours = *scene.colours;
    const std::size_t count = records.items.size();
    glPushMatrix();
    // Starts under the matrix MultiplyItemTransform gives for move from, so a range starting after
    // a transform change draws under that transform.
    glLoadMatrixf(MultiplyItemTransform(records, from, drawingTransform, scene.modelView).data());
    // A strip's segment in the colour of its last vertex (the GL's provoking vertex by
    // default), whatever shading the caller left.
    glPushAttrib(GL_LIGHTING_BIT);
    glShadeModel(GL_FLAT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Without a buffer object the array is read from the batch itself.
    m_buffered = BindBatchBuffer();
    // Looked up in the current context at each drawing. A null result makes FlushBatch issue one
    // glDrawArrays per strip.
    m_multiDraw =
        reinterpret_cast<MultiDrawArrays>(QOpenGLContext::currentContext()->getProcAddress("glMultiDrawArrays"));
    // With a buffer bound, the pointers are byte offsets into it. Without one, they are the
    // batch's own address plus the field offsets.
    const std::uintptr_t base = m_buffered ? 0 : reinterpret_cast<std::uintptr_t>(m_batch.data());
    glVertexPointer(3, GL_FLOAT, sizeof(BatchVertex), reinterpret_cast<const void*>(base + offsetof(BatchVertex, x)));
    glColorPointer(3, GL_FLOAT, sizeof(BatchVertex), reinterpret_cast<const void*>(base + offsetof(BatchVertex, r)));
    const ColourF* lastColour = nullptr;
    // Stops at to or at the last item, whichever comes first, so a to past the end is harmless.
    for (std::size_t i = from; i < to && i < count; ++i) {
        // Checked once per move with relaxed ordering. Clearing the flag from another thread stops
        // at some later move, and the moves already batched are still flushed below.
        if (keepRunning != nullptr && !keepRunning->load(std::memory_order_relaxed)) {
            break;
        }
        const nc::PathItem& item = records.items[i];
        if (isLineKind(item.kind)) {
            if (holds(records.lines, item.index)) {
                lastColour = kindColour(colours, item.kind);
                AppendLine(records.lines[static_cast<std::size_t>(item.index)], *lastColour);
            }
        } else if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
            if (holds(records.arcs, item.index)) {
                lastColour = kindColour(colours, item.kind);
                AppendArc(records.arcs[static_cast<std::size_t>(item.index)], item.kind == nc::kItemCwArc, scene.zoom,
                          *lastColour);
            }
        } else if (item.kind == nc::kItemProgramEnd) {
            break;
        } else if (item.kind == nc::kItemTransformChange) {
            // When MultiplyItemTransform reports outOfRange, nothing is flushed and the later
            // moves keep the current matrix.
            std::optional<std::uint32_t> outOfRange;
            const simulate::Matrix4 m = MultiplyItemTransform(records, static_cast<std::uint32_t>(i), drawingTransform,
                                                              scene.modelView, &outOfRange);
            if (!outOfRange) {
                FlushBatch();  // the moves before it are drawn under the matrix before
                glLoadMatrixf(m.data());
            }
        }
    }
    // Must come before the pops, because the pointers set above are only in force until the client
    // state is restored.
    FlushBatch();
    glPopClientAttrib();
    glPopAttrib();
    // Unbinding keeps the immediate-mode drawing that follows, and the caller's later arrays, from
    // being read out of the batch buffer.
    if (m_buffered) {
        QOpenGLBuffer::release(QOpenGLBuffer::VertexBuffer);
    }
    // The current colour is that of the last move, as drawing vertex by vertex leaves it
    // (a colour array leaves it undefined).
    if (lastColour != nullptr) {
        glColor3fv(lastColour->data());
    }
    // Drawn in immediate mode after the arrays are restored; DrawPartial loads the stop move's own
    // matrix, and the final pop restores the scene's.
    if (edge.set) {
        DrawPartial(scene, edge, drawingTransform, true);
    }
    glPopMatrix();
}

// Pushes nothing, so a transform change replaces the current matrix for whatever the caller draws
// next, and the colour set here stays current.
void PathDrawer::DrawMove(const PathScene& scene, std::uint32_t move, simulate::Matrix4& transform)
{
    const nc::PathRecordsView& records = scene.records;
    if (move >= records.items.size()) {
        return;
    }
    const nc::PathItem& item = records.items[move];
    if (item.kind == nc::kItemTransformChange) {
        std::optional<std::uint32_t> outOfRange;
        const simulate::Matrix4 m = MultiplyItemTransform(records, move, transform, scene.modelView, &outOfRange);
        if (!outOfRange) {
            glLoadMatrixf(m.data());
        }
        return;
    }
    const ColourF* colour = kindColour(*scene.colours, item.kind);
    if (colour == nullptr) {
        return;
    }
    if (isLineKind(item.kind) && holds(records.lines, item.index)) {
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
        glColor3fv(colour->data());
        glBegin(GL_LINES);
        glVertex3f(line.startX, line.startY, line.startZ);
        glVertex3f(line.endX, line.endY, line.endZ);
        glEnd();
    } else if (!isLineKind(item.kind) && holds(records.arcs, item.index)) {
        glColor3fv(colour->data());
        glBegin(GL_LINES);
        EmitArc(records.arcs[static_cast<std::size_t>(item.index)], item.kind == nc::kItemCwArc, scene.zoom);
        glEnd();
    }
}

void PathDrawer::DrawPartialMove(const PathScene& scene, const EdgeStop& edge, simulate::Matrix4& drawingTransform)
{
    glPushMatrix();
    DrawPartial(scene, edge, drawingTransform, true);
    glPopMatrix();
}

void PathDrawer::DrawPartialMoveOutside(const PathScene& scene, const EdgeStop& edge, std::uint32_t from,
                                        std::uint32_t to, simulate::Matrix4& drawingTransform)
{
    // Draws nothing for a stop move past the last item, or for one inside from..to, which the
    // caller's range already covers.
    if (edge.move >= scene.records.items.size() || (edge.move >= from && edge.move < to)) {
        return;
    }
    glPushMatrix();
    DrawPartial(scene, edge, drawingTransform, false);
    glPopMatrix();
}

// For a line, draws from its start to the stop point. For an arc, finds the stop point's angle and
// builds the sub-arc so that CcwArcB always walks counter-clockwise. If the angle cannot be found,
// nothing is drawn.
void PathDrawer::DrawPartial(const PathScene& scene, const EdgeStop& edge, simulate::Matrix4& drawingTransform,
                             bool colour)
{
    const nc::PathRecordsView& records = scene.records;
    if (edge.move >= records.items.size()) {
        return;
    }
    // A move before the first transform is drawn untransformed.
    glLoadMatrixf(MultiplyItemTransform(records, edge.move, drawingTransform, scene.modelView).data());
    const nc::PathItem& item = records.items[edge.move];
    const simulate::Point3f& p = edge.point;
    const ColourF* kind = kindColour(*scene.colours, item.kind);
    if (isLineKind(item.kind) && holds(records.lines, item.index)) {
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
        if (colour) {
            glColor3fv(kind->data());
        }
        glBegin(GL_LINES);
        glVertex3f(line.startX, line.startY, line.startZ);
        glVertex3f(p.x, p.y, p.z);
        glEnd();
        return;
    }
    if ((item.kind != nc::kItemCwArc && item.kind != nc::kItemCcwArc) || !holds(records.arcs, item.index)) {
        return;
    }
    const nc::PathArc& arc = records.arcs[static_cast<std::size_t>(item.index)];
    const simulate::Point3f start{arc.startX, arc.startY, arc.startZ};
    const simulate::Point3f centre{arc.centreX, arc.centreY, arc.centreZ};
    float startAngle = 0;
    float pointAngle = 0;
    simulate::ArcSpan span;
    if (item.kind == nc::kItemCwArc) {
        if (!simulate::CalAngleCw(start.x, start.y, start.z, p.x, p.y, p.z, centre.x, centre.y, centre.z, arc.radius,
                                  arc.plane, startAngle, pointAngle)) {
            return;
        }
        // The clockwise piece from start to p is walked backwards: p becomes the counter-clockwise
        // start and the arc's start becomes the end.
        span = {p, start, centre, arc.radius, pointAngle, arc.startAngle, arc.plane};
    } else {
        if (!simulate::CalAngleCcw(start.x, start.y, start.z, p.x, p.y, p.z, centre.x, centre.y, centre.z,
                                   arc.radius, arc.plane, startAngle, pointAngle)) {
            return;
        }
        span = {start, p, centre, arc.radius, arc.startAngle, pointAngle, arc.plane};
    }
    if (colour) {
        glColor3fv(kind->data());
    }
    simulate::CcwArcB(m_circle, span, scene.zoom, m_points);
    glBegin(GL_LINES);
    EmitPoints();
    glEnd();
}

// Draws two rectangles at the maximum and minimum z joined by four vertical edges, 12 edges in
// all. It leaves the envelope colour current.
void PathDrawer::DrawPathEnvelope(const nc::PathExtents& extents, std::size_t itemCount, bool shown)
{
    if (!shown || itemCount == 0) {
        return;
    }
    const float xa = extents.maxX, ya = extents.maxY, za = extents.maxZ;
    const float xb = extents.minX, yb = extents.minY, zb = extents.minZ;
    glColor3f(kEnvelopeRed, kEnvelopeGreen, kEnvelopeBlue);
    for (const float z : {za, zb}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(xa, ya, z);
        glVertex3f(xa, yb, z);
        glVertex3f(xb, yb, z);
        glVertex3f(xb, ya, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& [x, y] : {std::pair{xa, ya}, std::pair{xa, yb}, std::pair{xb, yb}, std::pair{xb, ya}}) {
        glVertex3f(x, y, za);
        glVertex3f(x, y, zb);
    }
    glEnd();
}

}  // namespace toolpath

#include "toolpath/ui/path_drawer.h"

#include "simulate/arc_angles.h"

#include <GL/gl.h>

#include <cstddef>
#include <optional>
#include <utility>

namespace toolpath {
namespace {

// The envelope box's colour.
constexpr float kEnvelopeRed = 1.0f;
constexpr float kEnvelopeGreen = 0.5f;
constexpr float kEnvelopeBlue = 1.0f;

template <class Records>
bool holds(const Records& records, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < records.size();
}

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

bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

// The colour last set inside a batch, so runs of one kind set it once.
class ColourSetter {
public:
    void set(const ColourF* colour)
    {
        if (colour != m_last) {
            m_last = colour;
            glColor3fv(colour->data());
        }
    }

private:
    const ColourF* m_last = nullptr;
};

}  // namespace

const ColourF* KindColour(const ViewSettings& colours, std::int32_t kind) { return kindColour(colours, kind); }

PathDrawer::PathDrawer(const simulate::UnitCircleTable& circle) : m_circle(circle)
{
    m_points.reserve(simulate::kMaxArcVertices);
}

void PathDrawer::EmitPoints()
{
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        glVertex3fv(&m_points[i - 1].x);
        glVertex3fv(&m_points[i].x);
    }
}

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
    glLoadMatrixf(MultiplyItemTransform(records, from, drawingTransform, scene.modelView).data());
    ColourSetter colour;
    glBegin(GL_LINES);
    for (std::size_t i = from; i < to && i < count; ++i) {
        if (keepRunning != nullptr && !keepRunning->load(std::memory_order_relaxed)) {
            break;
        }
        const nc::PathItem& item = records.items[i];
        if (isLineKind(item.kind)) {
            if (holds(records.lines, item.index)) {
                const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
                colour.set(kindColour(colours, item.kind));
                glVertex3f(line.startX, line.startY, line.startZ);
                glVertex3f(line.endX, line.endY, line.endZ);
            }
        } else if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
            if (holds(records.arcs, item.index)) {
                colour.set(kindColour(colours, item.kind));
                EmitArc(records.arcs[static_cast<std::size_t>(item.index)], item.kind == nc::kItemCwArc, scene.zoom);
            }
        } else if (item.kind == nc::kItemProgramEnd) {
            break;
        } else if (item.kind == nc::kItemTransformChange) {
            std::optional<std::uint32_t> outOfRange;
            const simulate::Matrix4 m = MultiplyItemTransform(records, static_cast<std::uint32_t>(i), drawingTransform,
                                                              scene.modelView, &outOfRange);
            if (!outOfRange) {
                glEnd();  // no matrix change inside a batch
                glLoadMatrixf(m.data());
                glBegin(GL_LINES);
            }
        }
    }
    glEnd();
    if (edge.set) {
        DrawPartial(scene, edge, drawingTransform, true);
    }
    glPopMatrix();
}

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
    if (edge.move >= scene.records.items.size() || (edge.move >= from && edge.move < to)) {
        return;
    }
    glPushMatrix();
    DrawPartial(scene, edge, drawingTransform, false);
    glPopMatrix();
}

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

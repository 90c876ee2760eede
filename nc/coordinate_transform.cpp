/*
 * Keeps the model-view matrix of a program's coordinate transforms: plane or spatial rotations
 * about a centre, translations, and tilted work planes. Each call undoes the part it replaces
 * before applying its own. The first change after a commit saves the matrix in m_previous.
 * CommitChange then makes the new matrix current, moves a start point from the old frame into the
 * new one, and rebuilds the circle extremes of each plane. MergeArc uses the current matrix and
 * those extremes to grow a path box by an arc seen in world coordinates.
 */
#include "nc/coordinate_transform.h"

#include "simulate/arc_plane.h"
#include "simulate/coordinate_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace nc {
namespace {

bool isZero(Point3f v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The unit circle of the table laid into an arc plane: cos along the plane's first axis,
// sin along its second, so that the record's arc angles index it.
// Angle between the points at which a helix is looked at for its box.
constexpr double kHelixStep = 2.0 * std::numbers::pi / 1000.0;

Point3f inPlane(const Point3f& unit, int plane)
{
    return simulate::fromPlane({unit.x, unit.y, 0.0f}, plane);
}

}  // namespace

void CoordinateTransform::Reset()
{
    m_modelView = IdentityMatrix();
    m_current = m_modelView;
    m_previous = m_modelView;
    m_rotationCentre = {};
    m_angles = {};
    m_offset = {};
    m_savedTranslation = {};
    m_tiltedTranslating = false;
    m_changed = false;
    m_active = false;
}

void CoordinateTransform::beginChange()
{
    // Only the first change after a commit saves the matrix, so several changes before
    // CommitChange all convert from the state before the first of them.
    if (!m_changed) {
        m_previous = m_modelView;
    }
}

void CoordinateTransform::endChange(bool active, const CoordinateTransform& before)
{
    // When the matrix is restored below, every member returns to its state before the call,
    // m_changed and m_previous included.
    m_changed = true;
    m_active = active;
    // A centre or offset near the float range can carry the matrix beyond it: such a
    // change is no transform, as a word beyond the range is no number, and the one in
    // force stays.
    if (!std::all_of(m_modelView.begin(), m_modelView.end(), [](float v) { return std::isfinite(v); })) {
        *this = before;
    }
}

void CoordinateTransform::translate(Point3f v)
{
    if (!isZero(v)) {
        TranslateMatrix(m_modelView, v.x, v.y, v.z);
    }
}

void CoordinateTransform::translateBack(Point3f v)
{
    if (!isZero(v)) {
        TranslateMatrix(m_modelView, -v.x, -v.y, -v.z);
    }
}

void CoordinateTransform::undoRotation()
{
    // Inverse of applyRotation: the same centre translations surround the rotations, taken in
    // reverse order (C, B, then A) with negated angles.
    translate(m_rotationCentre);
    RotateMatrix(m_modelView, -m_angles.c, Axis::Z);
    RotateMatrix(m_modelView, -m_angles.b, Axis::Y);
    RotateMatrix(m_modelView, -m_angles.a, Axis::X);
    translateBack(m_rotationCentre);
}

void CoordinateTransform::applyRotation(Point3f centre, RotationAngles angles)
{
    m_rotationCentre = centre;
    m_angles = angles;
    // Rotation about the centre: move to the centre, rotate about X, Y and Z in that order, then
    // move back.
    translate(centre);
    RotateMatrix(m_modelView, angles.a, Axis::X);
    RotateMatrix(m_modelView, angles.b, Axis::Y);
    RotateMatrix(m_modelView, angles.c, Axis::Z);
    translateBack(centre);
}

void CoordinateTransform::PlaneRotation(Point3f centre, float angleC)
{
    const CoordinateTransform before = *this;
    beginChange();
    undoRotation();
    // Only the angle about Z is set and A and B become 0, so an earlier spatial rotation is undone
    // rather than kept.
    applyRotation(centre, {0.0f, 0.0f, angleC});
    endChange(true, before);
}

void CoordinateTransform::SpatialRotation(Point3f centre, RotationAngles angles)
{
    const CoordinateTransform before = *this;
    beginChange();
    undoRotation();
    applyRotation(centre, angles);
    endChange(true, before);
}

void CoordinateTransform::CancelRotation()
{
    const CoordinateTransform before = *this;
    beginChange();
    undoRotation();
    m_rotationCentre = {};
    m_angles = {};
    // The transform stays active only while a nonzero offset remains.
    endChange(isZero(m_offset) ? false : m_active, before);
}

void CoordinateTransform::Translation(Point3f offset)
{
    const CoordinateTransform before = *this;
    beginChange();
    // The old offset is taken back before the new one is applied, so offsets replace rather than
    // add: Translation(5,0,0) then Translation(2,0,0) leaves a shift of 2.
    translateBack(m_offset);
    m_offset = offset;
    translate(m_offset);
    endChange(true, before);
}

void CoordinateTransform::CancelTranslation()
{
    const CoordinateTransform before = *this;
    beginChange();
    translateBack(m_offset);
    m_offset = {};
    // Any remaining angle keeps the active state as it was; all three exactly zero makes it
    // inactive.
    const bool rotated = m_angles.a != 0.0f || m_angles.b != 0.0f || m_angles.c != 0.0f;
    endChange(rotated ? m_active : false, before);
}

void CoordinateTransform::TiltedWorkPlane(Point3f offset, RotationAngles angles, bool planeTranslates,
                                          Point3f secondOffset)
{
    const CoordinateTransform before = *this;
    beginChange();
    // An earlier rotation is undone and its centre dropped. Unlike applyRotation there is no move
    // back, so the offset moves the origin and the rotation turns about it.
    undoRotation();
    m_rotationCentre = {};
    m_offset = offset;
    m_angles = angles;
    translate(offset);
    RotateMatrix(m_modelView, angles.a, Axis::X);
    RotateMatrix(m_modelView, angles.b, Axis::Y);
    RotateMatrix(m_modelView, angles.c, Axis::Z);
    // The second offset is applied after the rotation, so it runs along the tilted axes. The first
    // offset is saved in m_savedTranslation so that the cancel can undo both.
    m_tiltedTranslating = planeTranslates && !isZero(secondOffset);
    if (m_tiltedTranslating) {
        m_savedTranslation = m_offset;
        m_offset = secondOffset;
        translate(m_offset);
    }
    endChange(true, before);
}

void CoordinateTransform::CancelTiltedWorkPlane()
{
    const CoordinateTransform before = *this;
    beginChange();
    // The steps of TiltedWorkPlane are undone in reverse order: the second offset, the rotations
    // C, B and A, then the first offset. The first offset is held in m_savedTranslation when a
    // second one was applied, and in m_offset otherwise.
    if (m_tiltedTranslating) {
        translateBack(m_offset);
        RotateMatrix(m_modelView, -m_angles.c, Axis::Z);
        RotateMatrix(m_modelView, -m_angles.b, Axis::Y);
        RotateMatrix(m_modelView, -m_angles.a, Axis::X);
        translateBack(m_savedTranslation);
        m_savedTranslation = {};
    } else {
        RotateMatrix(m_modelView, -m_angles.c, Axis::Z);
        RotateMatrix(m_modelView, -m_angles.b, Axis::Y);
        RotateMatrix(m_modelView, -m_angles.a, Axis::X);
        translateBack(m_offset);
    }
    m_angles = {};
    m_offset = {};
    // Ends inactive, whatever other transforms were in force.
    endChange(false, before);
}

PathMatrix CoordinateTransform::CommitChange(Point3f* start, const simulate::UnitCircleTable& circle)
{
    m_current = m_modelView;
    if (start) {
        // The start point goes to world space with the matrix from before the changes and then
        // into the new local frame, so its world position is kept.
        simulate::CalWorldCoordinate(start->x, start->y, start->z, m_previous);
        simulate::CalLocalCoordinate(start->x, start->y, start->z, m_current);
    }
    // Rebuilt at each commit, because the extremes depend on m_current.
    rebuildCircleExtremes(circle);
    m_changed = false;
    return ToPathMatrix(m_current);
}

void CoordinateTransform::rebuildCircleExtremes(const simulate::UnitCircleTable& circle)
{
    // Entry i of the table is taken to lie at angle i times 2π/1000, so the index of an extreme
    // becomes its angle: entry 250 gives π/2.
    constexpr float kAngleStep = static_cast<float>(2.0 * std::numbers::pi * 0.001);
    for (int plane = 0; plane < 3; ++plane) {
        std::array<float, 3> greatest{}, least{};
        std::array<std::size_t, 3> greatestAt{}, leastAt{};
        for (std::size_t i = 0; i < circle.size(); ++i) {
            Point3f p = inPlane(circle[i], plane);
            simulate::CalWorldCoordinateB(p.x, p.y, p.z, m_current);
            const float v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                // i == 0 seeds both the greatest and the least value with the first entry; because
                // the tests are strict, ties keep the earlier index.
                if (i == 0 || v[k] > greatest[k]) {
                    greatest[k] = v[k];
                    greatestAt[k] = i;
                }
                if (i == 0 || v[k] < least[k]) {
                    least[k] = v[k];
                    leastAt[k] = i;
                }
            }
        }
        PlaneExtremes& e = m_circleExtremes[static_cast<std::size_t>(plane)];
        for (int k = 0; k < 3; ++k) {
            // MergeArc adds the radius times these values to the world centre, so they serve as
            // offsets per unit radius.
            e.greatest[k] = {greatest[k], static_cast<float>(greatestAt[k]) * kAngleStep};
            e.least[k] = {least[k], static_cast<float>(leastAt[k]) * kAngleStep};
        }
    }
}

void CoordinateTransform::mergeTurnedPoint(PathExtents& extents, float x, float y, float z) const
{
    simulate::CalWorldCoordinate(x, y, z, m_current);
    extents.Merge(x, y, z);
}

void CoordinateTransform::MergeArc(PathExtents& extents, const PathArc& arc, bool clockwise) const
{
    // Without an active transform the box's own arc merge is used.
    if (!m_active) {
        extents.MergeArc(arc, clockwise);
        return;
    }
    // Counter-clockwise from p1 at angle a1 to p2 at a2.
    Point3f p1{arc.startX, arc.startY, arc.startZ};
    Point3f p2{arc.endX, arc.endY, arc.endZ};
    float a1 = arc.startAngle;
    float a2 = arc.endAngle;
    // Swapping the ends turns a clockwise arc into the same arc traced counter-clockwise, so the
    // rest of the method handles one direction only.
    if (clockwise) {
        std::swap(p1, p2);
        std::swap(a1, a2);
    }
    // A plane value that is not an arc plane is taken as XY.
    const int plane = simulate::isArcPlane(arc.plane) ? arc.plane : simulate::kPlaneXY;
    const simulate::PlanePoint s1 = simulate::toPlane(p1, plane);
    const simulate::PlanePoint s2 = simulate::toPlane(p2, plane);
    // Equal angles and equal in-plane positions mean a whole circle, not a zero sweep.
    const bool fullTurn = a1 == a2 && s1.u == s2.u && s1.v == s2.v;
    const float r = std::fabs(arc.radius);

    float* maxima[3] = {&extents.maxX, &extents.maxY, &extents.maxZ};
    float* minima[3] = {&extents.minX, &extents.minY, &extents.minZ};
    auto mergeWorld = [&](Point3f p) {
        simulate::CalWorldCoordinate(p.x, p.y, p.z, m_current);
        const float v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            *maxima[k] = std::max(*maxima[k], v[k]);
            *minima[k] = std::min(*minima[k], v[k]);
        }
    };
    // The end points always belong to the box, whatever the extremes say.
    mergeWorld(p1);
    mergeWorld(p2);

    // A differing coordinate along the plane normal means a helix; the circle extremes no longer
    // apply, so points along it are sampled.
    if (s1.w != s2.w) {
        // A helix under a rotation reaches its extremes off the circle's: walk it.
        constexpr double kTwoPi = 2.0 * std::numbers::pi;
        double sweep = static_cast<double>(a2) - a1;
        if (fullTurn) {
            sweep = kTwoPi;
        } else if (sweep < 0.0) {
            sweep += kTwoPi;
        }
        const simulate::PlanePoint c = simulate::toPlane({arc.centreX, arc.centreY, arc.centreZ}, plane);
        // The sweep divided by kHelixStep, rounded up: a half turn of π gives 500 steps. Only the
        // inner points 1 to steps-1 are merged, since the end points already are.
        const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kHelixStep)));
        for (int i = 1; i < steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double g = a1 + sweep * t;
            const simulate::PlanePoint q{static_cast<float>(c.u + r * std::cos(g)),
                                         static_cast<float>(c.v + r * std::sin(g)),
                                         static_cast<float>(s1.w + (double(s2.w) - s1.w) * t)};
            mergeWorld(simulate::fromPlane(q, plane));
        }
        return;
    }

    Point3f centre{arc.centreX, arc.centreY, arc.centreZ};
    simulate::CalWorldCoordinate(centre.x, centre.y, centre.z, m_current);
    const float c[3] = {centre.x, centre.y, centre.z};
    // With a1 <= a2 the arc is the interval between them; otherwise it wraps through angle 0, so
    // a1 = 5 and a2 = 1 cover g >= 5 and g <= 1.
    auto onArc = [a1, a2, fullTurn](float g) {
        return fullTurn || (a1 <= a2 ? (a1 <= g && g <= a2) : (g >= a1 || g <= a2));
    };
    const PlaneExtremes& e = m_circleExtremes[static_cast<std::size_t>(plane)];
    for (int k = 0; k < 3; ++k) {
        for (const Extreme& x : {e.greatest[k], e.least[k]}) {
            if (onArc(x.angle)) {
                // A world extreme on the arc lies at the centre plus the radius times the
                // unit-circle extreme for that axis. An extreme off the arc is skipped, and the
                // end points bound that side.
                const float value = c[k] + r * x.value;
                *maxima[k] = std::max(*maxima[k], value);
                *minima[k] = std::min(*minima[k], value);
            }
        }
    }
}

}  // namespace nc

#pragma once

// The coordinate system a program has rotated, shifted or tilted into. Moves stay in
// the local coordinates they were programmed in; each change of transform becomes a
// PathMatrix record that later items refer to. The operations follow the NC functions
// (plane and spatial rotation, translation, tilted work plane and their cancellations)
// and accumulate on the interpreter's own model-view matrix.
//
// Every operation leaves a pending change; the caller also opens a new block of canned
// cycles. The first record that uses the change takes it with CommitChange.

#include "nc/model_view_matrix.h"
#include "nc/path_extents.h"
#include "nc/path_records.h"

#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"

#include <array>

namespace nc {

using simulate::Point3f;

struct RotationAngles {
    float a = 0;  // degrees about X
    float b = 0;  // about Y
    float c = 0;  // about Z
};

class CoordinateTransform {
public:
    CoordinateTransform() { Reset(); }

    // Identity, no rotation, no offset, nothing pending or active.
    void Reset();

    // Kinds 18-20 give the centre; the plane rotation turns about Z only.
    void PlaneRotation(Point3f centre, float angleC);
    void SpatialRotation(Point3f centre, RotationAngles angles);
    void CancelRotation();
    void Translation(Point3f offset);
    void CancelTranslation();
    // offset and angles place the plane; when the definition lets the tilted plane
    // translate and secondOffset is not zero, it is applied on top.
    void TiltedWorkPlane(Point3f offset, RotationAngles angles, bool planeTranslates, Point3f secondOffset);
    void CancelTiltedWorkPlane();

    // The first move of a run: its frame is the one now in force.
    void MarkStartFrame() { m_previous = m_modelView; }

    bool IsChanged() const { return m_changed; }
    bool IsActive() const { return m_active; }
    const Matrix4f& ModelView() const { return m_modelView; }
    const Matrix4f& Current() const { return m_current; }

    // Takes the pending change: the model-view becomes the current matrix, start (when
    // given) moves from the old frame into the new one, and the returned record is what
    // the caller appends. Nothing is pending afterwards, so a caller that commits for a
    // record without a move (a tool change) still passes the current point: the next
    // move starts from it in the new frame.
    PathMatrix CommitChange(Point3f* start, const simulate::UnitCircleTable& circle);

    // Merge records into the run's box in world coordinates. Under a transform an arc is
    // boxed with the unit circle laid into its own plane and turned by the current matrix.
    // Inline: a run merges two points a move.
    void MergePoint(PathExtents& extents, float x, float y, float z) const
    {
        if (m_active) {
            mergeTurnedPoint(extents, x, y, z);
        } else {
            extents.Merge(x, y, z);
        }
    }
    void MergeArc(PathExtents& extents, const PathArc& arc, bool clockwise) const;

    Point3f RotationCentre() const { return m_rotationCentre; }
    RotationAngles Angles() const { return m_angles; }
    Point3f TranslationOffset() const { return m_offset; }

private:
    // Where the unit circle of each arc plane, turned by the current matrix, reaches its
    // greatest and least X, Y and Z, and at which angle.
    struct Extreme {
        float value;
        float angle;
    };
    struct PlaneExtremes {
        std::array<Extreme, 3> greatest;
        std::array<Extreme, 3> least;
    };

    void mergeTurnedPoint(PathExtents& extents, float x, float y, float z) const;
    void beginChange();
    // Marks the change pending; a change that left the matrix not finite is undone to before.
    void endChange(bool active, const CoordinateTransform& before);
    void undoRotation();
    void applyRotation(Point3f centre, RotationAngles angles);
    void translate(Point3f v);
    void translateBack(Point3f v);
    void rebuildCircleExtremes(const simulate::UnitCircleTable& circle);

    Matrix4f m_modelView;
    Matrix4f m_current;
    Matrix4f m_previous;
    Point3f m_rotationCentre;
    RotationAngles m_angles;
    Point3f m_offset;
    Point3f m_savedTranslation;
    bool m_tiltedTranslating = false;
    bool m_changed = false;
    bool m_active = false;
    std::array<PlaneExtremes, 3> m_circleExtremes{};
};

}  // namespace nc

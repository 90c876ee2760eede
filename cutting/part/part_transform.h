#pragma once

#include "simulate/matrix4.h"

#include <array>

class QLTriangles;

namespace cutting {

// Moves the imported part in place: translation, rotation about a directed axis and
// mirror about a plane. The part's vertex and normal arrays are rewritten and its stored
// box replaced; a failed rotation or mirror leaves the part as it was, because every
// check comes before the first vertex is written. No messages: callers report a false.
class CPartTransform {
public:
    using Point = std::array<float, 3>;
    // Affine 4 x 4 in column order: X axis, Y axis, Z axis, origin (values 3, 7, 11 are 0,
    // value 15 is 1).
    using Frame = simulate::Matrix4;
    // Three rows of four (r0, r1, r2, t): local coordinate k = r . p + t.
    using InverseFrame = std::array<float, 12>;

    explicit CPartTransform(QLTriangles* part);
    virtual ~CPartTransform() = default;

    // Moves every vertex by (dx, dy, dz); nothing happens unless the part holds whole
    // triangles.
    void Translate(float dx, float dy, float dz);
    // Rotates by angle degrees about the axis from (x1, y1, z1) to (x2, y2, z2), by the
    // right-hand rule. tolerance decides when a box corner counts as lying on the axis.
    bool Rotate(float x1, float y1, float z1, float x2, float y2, float z2, float angle, float tolerance);
    // Mirrors about the plane with normal (i, j, k) through (x, y, z).
    bool Mirror(float i, float j, float k, float x, float y, float z);

    // The steps, shared with the part preview.
    static bool IsPointOnLine(const Point& a, const Point& b, const Point& r, float tolerance);
    static bool FrameFromAxis(const Point& a, const Point& b, const Point& r, Frame& frame);
    // False for a singular frame; inverse[0] is then +FLT_MAX.
    static bool InvertFrame(const Frame& frame, InverseFrame& inverse);
    static bool SecondPlanePoint(const Point& normal, const Point& p, Point& q);
    static bool FrameFromPlane(const Point& normal, const Point& p, const Point& q, Frame& frame);
    static Frame ComposeMirror(const Frame& frame, const InverseFrame& inverse);
    Frame ComposeRotation(const Frame& frame, const InverseFrame& inverse, float angle) const;

private:
    bool FindCornerOffAxis(const Point& a, const Point& b, float tolerance, Point& corner) const;
    // Applies the placement matrix to every triangle, recomputes the normals and stores
    // the box; a mirror also swaps the second and third vertex so that the faces keep
    // pointing out of the material.
    bool UpdateTriangles(const Frame& matrix, bool reverseWinding);

    QLTriangles* m_pPart;
    float m_fPi;
};

}  // namespace cutting

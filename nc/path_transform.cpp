#include "nc/path_transform.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace nc {
namespace {

constexpr PathMatrix kIdentity{};
// How far from a pure turn about z a transform may be and still keep an XY arc a circle in
// the XY plane (float rounding of the cosines and sines the interpreter multiplied).
constexpr float kTurnTolerance = 1.0e-5f;

bool isIdentity(const PathMatrix& matrix)
{
    for (std::size_t i = 0; i < std::size(matrix.m); ++i) {
        if (matrix.m[i] != kIdentity.m[i]) {
            return false;
        }
    }
    return true;
}

bool near(float value, float wanted) { return std::fabs(value - wanted) <= kTurnTolerance; }

// Columns x = m[0..2], y = m[3..5], z = m[6..8]: a turn about z keeps z and the plane.
bool turnsOnlyAboutZ(const PathMatrix& matrix)
{
    const float* m = matrix.m;
    return near(m[2], 0.0f) && near(m[5], 0.0f) && near(m[6], 0.0f) && near(m[7], 0.0f) && near(m[8], 1.0f) &&
           near(m[0], m[4]) && near(m[1], -m[3]) && near(m[0] * m[0] + m[1] * m[1], 1.0f);
}

float turned(float angle, float turn)
{
    constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
    float a = angle + turn;
    if (a >= kFullTurn) {
        a -= kFullTurn;
    } else if (a < 0.0f) {
        a += kFullTurn;
    }
    return a >= kFullTurn || a < 0.0f ? 0.0f : a;
}

// A line's or an arc's two ends taken to machine coordinates in place.
template <class Record>
void moveEnds(const PathMatrix& matrix, Record& record)
{
    const WorldPoint start = toWorld(matrix, record.startX, record.startY, record.startZ);
    const WorldPoint end = toWorld(matrix, record.endX, record.endY, record.endZ);
    record.startX = start.x;
    record.startY = start.y;
    record.startZ = start.z;
    record.endX = end.x;
    record.endY = end.y;
    record.endZ = end.z;
}

}  // namespace

const PathMatrix* transformOf(const PathRecordsView& path, const PathItem& item)
{
    if (item.matrix < 0 || static_cast<std::size_t>(item.matrix) >= path.matrices.size()) {
        return nullptr;
    }
    const PathMatrix& matrix = path.matrices[static_cast<std::size_t>(item.matrix)];
    return isIdentity(matrix) ? nullptr : &matrix;
}

WorldPoint toWorld(const PathMatrix& matrix, float x, float y, float z)
{
    const float* m = matrix.m;
    return {m[0] * x + m[3] * y + m[6] * z + m[9], m[1] * x + m[4] * y + m[7] * z + m[10],
            m[2] * x + m[5] * y + m[8] * z + m[11]};
}

PathLine toWorld(const PathMatrix& matrix, const PathLine& line)
{
    PathLine world = line;
    moveEnds(matrix, world);
    return world;
}

std::optional<PathArc> toWorldArc(const PathMatrix& matrix, const PathArc& arc)
{
    if (arc.plane != kPlaneXY || !turnsOnlyAboutZ(matrix)) {
        return std::nullopt;
    }
    PathArc world = arc;
    moveEnds(matrix, world);
    const WorldPoint centre = toWorld(matrix, arc.centreX, arc.centreY, arc.centreZ);
    world.centreX = centre.x;
    world.centreY = centre.y;
    world.centreZ = centre.z;
    const float turn = std::atan2(matrix.m[1], matrix.m[0]);
    world.startAngle = turned(arc.startAngle, turn);
    world.endAngle = turned(arc.endAngle, turn);
    return world;
}

}  // namespace nc

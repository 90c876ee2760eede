#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace cutting {

// The smallest circle in plan around a set of points, within a tolerance: the envelope
// cylinder of the part preview. All work is in double precision on x and y.
class CEnclosingCircle {
public:
    // points: x, y, z triples (z unused), borrowed; count is the number of floats.
    CEnclosingCircle(const float* points, std::uint32_t count, float tolerance);
    virtual ~CEnclosingCircle() = default;

    // False when there is no circle: fewer than two distinct points, a degenerate
    // support, or no settling within a bounded number of rounds.
    bool Solve(float& cx, float& cy, float& radius) const;

private:
    struct Point2D {
        double x;
        double y;
    };
    struct Circle {
        Point2D centre;
        double radius;
    };
    using Support = std::array<Point2D, 3>;

    std::uint32_t pointCount() const { return m_nCount / 3; }
    Point2D GetPoint(std::uint32_t i) const;
    static double Distance(const Point2D& a, const Point2D& b);
    bool Contains(const Point2D& point, const Circle& circle) const;
    // The point farthest from the centre (the first on ties); none when every point
    // lies on the centre.
    std::optional<Point2D> FarthestPoint(const Point2D& centre) const;
    static bool CircleFromThree(const Point2D& p1, const Point2D& p2, const Point2D& p3, Circle& circle);
    bool ReplaceSupport(Support& support, const Point2D& farthest, Circle& circle) const;
    bool Fit(Circle& circle) const;

    const float* m_pPoints;
    std::uint32_t m_nCount;
    double m_dTolerance;
};

}  // namespace cutting

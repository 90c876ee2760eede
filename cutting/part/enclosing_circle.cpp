/*
 * Fits a near-smallest circle around the x, y of points given as float triples, working in double.
 * Two points give the circle on their segment. With more, it starts from the circle of the first
 * three and repeats a step: find the point farthest from the centre; stop if it lies within radius
 * plus tolerance; otherwise swap it into the three-point support, keeping the smallest new circle
 * that still holds the dropped point. The number of steps is bounded, and any degenerate triple or
 * exhausted budget makes Solve return false.
 */
#include "cutting/part/enclosing_circle.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace cutting {

namespace {

// Float ties under the tolerance can make the support swap back and forth; the fit gives
// up after this many rounds per point (plus a few) instead of hanging the caller.
constexpr std::uint64_t kRoundsPerPoint = 10;
// Example: 100 points allow 10 × 100 + 10 = 1010 rounds.
constexpr std::uint64_t kExtraRounds = 10;

}  // namespace

CEnclosingCircle::CEnclosingCircle(const float* points, std::uint32_t count, float tolerance)
    : m_pPoints(points), m_nCount(count), m_dTolerance(tolerance)
{
}

bool CEnclosingCircle::Solve(float& cx, float& cy, float& radius) const
{
    // Checked before any point is read.
    if (m_pPoints == nullptr || m_nCount == 0) {
        return false;
    }
    Circle circle{};
    if (!Fit(circle)) {
        return false;
    }
    cx = static_cast<float>(circle.centre.x);
    cy = static_cast<float>(circle.centre.y);
    radius = static_cast<float>(circle.radius);
    return true;
}

CEnclosingCircle::Point2D CEnclosingCircle::GetPoint(std::uint32_t i) const
{
    // The offset is widened to size_t before multiplying by 3, so large indices do not wrap in 32
    // bits. Floats beyond the last full triple are never read, because pointCount divides by 3.
    const float* p = m_pPoints + std::size_t{i} * 3;
    return {p[0], p[1]};
}

double CEnclosingCircle::Distance(const Point2D& a, const Point2D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CEnclosingCircle::Contains(const Point2D& point, const Circle& circle) const
{
    // The tolerance widens the circle, so a farthest point off by rounding still counts as inside;
    // that is what ends the loop in Fit.
    return Distance(point, circle.centre) <= circle.radius + m_dTolerance;
}

std::optional<CEnclosingCircle::Point2D> CEnclosingCircle::FarthestPoint(const Point2D& centre) const
{
    std::optional<Point2D> farthest;
    double best = 0.0;
    for (std::uint32_t i = 0; i < pointCount(); ++i) {
        const Point2D p = GetPoint(i);
        const double d = Distance(p, centre);
        // A strict comparison keeps the first point on ties, and never picks a point at distance
        // 0.
        if (d > best) {
            best = d;
            farthest = p;
        }
    }
    return farthest;
}

bool CEnclosingCircle::CircleFromThree(const Point2D& p1, const Point2D& p2, const Point2D& p3, Circle& circle)
{
    const double s12 = Distance(p1, p2);
    const double s23 = Distance(p2, p3);
    const double s31 = Distance(p3, p1);
    const auto diameter = [&circle](const Point2D& a, const Point2D& b, double side) {
        circle = {{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, side / 2.0};
        return true;
    };
    // A right or obtuse triangle: its longest side is the diameter.
    if (s12 >= s23 && s12 >= s31) {
        if (s12 * s12 >= s23 * s23 + s31 * s31) {
            return diameter(p1, p2, s12);
        }
    } else if (s23 >= s12 && s23 >= s31) {
        if (s23 * s23 >= s12 * s12 + s31 * s31) {
            return diameter(p2, p3, s23);
        }
    } else if (s31 * s31 >= s12 * s12 + s23 * s23) {
        return diameter(p3, p1, s31);
    }
    // The circumcentre c solves 2(p2 − p1)·c = |p2|² − |p1|² and 2(p3 − p1)·c = |p3|² − |p1|²; d
    // is the determinant of that system and is zero for collinear points.
    const double l = 2.0 * (p2.x - p1.x);
    const double w = 2.0 * (p2.y - p1.y);
    const double u = 2.0 * (p3.x - p1.x);
    const double v = 2.0 * (p3.y - p1.y);
    const double d = l * v - u * w;
    if (d == 0.0) {
        return false;
    }
    const double g = p2.x * p2.x - p1.x * p1.x + p2.y * p2.y - p1.y * p1.y;
    const double h = p3.x * p3.x - p1.x * p1.x + p3.y * p3.y - p1.y * p1.y;
    // Cramer's rule on the two equations above.
    circle.centre = {(v * g - w * h) / d, (l * h - u * g) / d};
    circle.radius = Distance(circle.centre, p1);
    return true;
}

bool CEnclosingCircle::ReplaceSupport(Support& support, const Point2D& farthest, Circle& circle) const
{
    // Each candidate keeps two old support points plus the farthest point; checks[i] is the point
    // that candidate drops.
    const Support candidates[3] = {{support[0], support[1], farthest},
                                   {support[1], support[2], farthest},
                                   {support[2], support[0], farthest}};
    const Point2D checks[3] = {support[2], support[0], support[1]};
    double bestRadius = std::numeric_limits<double>::max();
    int best = -1;
    Circle bestCircle{};
    for (int i = 0; i < 3; ++i) {
        Circle candidate{};
        if (!CircleFromThree(candidates[i][0], candidates[i][1], candidates[i][2], candidate)) {
            // One degenerate triple fails the whole step, even if another candidate would work.
            return false;
        }
        // Only a candidate that still holds its dropped point may win, and the smallest radius
        // wins.
        if (Contains(checks[i], candidate) && candidate.radius < bestRadius) {
            bestRadius = candidate.radius;
            bestCircle = candidate;
            best = i;
        }
    }
    if (best < 0) {
        return false;
    }
    support = candidates[best];
    circle = bestCircle;
    return true;
}

bool CEnclosingCircle::Fit(Circle& circle) const
{
    const std::uint32_t n = pointCount();
    // One point, or fewer than three floats, has no circle.
    if (n < 2) {
        return false;
    }
    if (n == 2) {
        const Point2D a = GetPoint(0);
        const Point2D b = GetPoint(1);
        const double side = Distance(a, b);
        if (side == 0.0) {
            return false;  // coinciding points make no cylinder
        }
        circle = {{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, side / 2.0};
        return true;
    }
    Support support{GetPoint(0), GetPoint(1), GetPoint(2)};
    if (!CircleFromThree(support[0], support[1], support[2], circle)) {
        return false;
    }
    const std::uint64_t rounds = kRoundsPerPoint * n + kExtraRounds;
    for (std::uint64_t round = 0; round < rounds; ++round) {
        const std::optional<Point2D> farthest = FarthestPoint(circle.centre);
        if (!farthest) {
            return false;  // every point lies on the centre
        }
        if (Contains(*farthest, circle)) {
            return true;
        }
        if (!ReplaceSupport(support, *farthest, circle)) {
            return false;
        }
    }
    // Budget spent without every point inside: reported as no circle.
    return false;
}

}  // namespace cutting

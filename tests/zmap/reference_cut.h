#pragma once

// The tool surfaces of the five kernels' tools and a reference cut that lays them, exactly
// placed, at fine steps along a path: what the kernels' cuts are checked against.

#include "zmap/tool_footprint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace zmaptest {

// A point of a move with the tool tip's height there.
struct Sample {
    float x, y, z;
};

constexpr float kUnreached = std::numeric_limits<float>::infinity();

// The height of a tool's cutting surface above its tip at distance d from its axis;
// kUnreached beyond the tool.
using Profile = std::function<float(float d)>;

// Lowers every cell the profile reaches around the sample to the tool surface there,
// read at distance grow(d) (plus lift).
inline void stampReference(std::vector<float>& grid, int columns, int rows, float cell, const Sample& s, float reach,
                    const Profile& profile, const std::function<float(float)>& grow, float lift)
{
    const int c0 = std::max(0, static_cast<int>(std::floor((s.x - reach) / cell)));
    const int c1 = std::min(columns - 1, static_cast<int>(std::ceil((s.x + reach) / cell)));
    const int r0 = std::max(0, static_cast<int>(std::floor((s.y - reach) / cell)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::ceil((s.y + reach) / cell)));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const float dx = static_cast<float>(c) * cell - s.x;
            const float dy = static_cast<float>(r) * cell - s.y;
            const float height = profile(grow(std::sqrt(dx * dx + dy * dy)));
            if (height != kUnreached) {
                float& v = grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
                v = std::min(v, s.z + lift + height);
            }
        }
    }
}

// How far the tool reaches from its axis: the top radius of a taper, else the radius.
inline float reachOf(const zmap::ToolFootprint& footprint)
{
    return std::max(footprint.toolRadius, footprint.topRadius);
}

inline Profile flatProfile(float radius)
{
    return [radius](float d) { return d <= radius ? 0.0f : kUnreached; };
}

inline Profile ballProfile(float radius)
{
    return [radius](float d) { return d <= radius ? radius - std::sqrt(radius * radius - d * d) : kUnreached; };
}

inline std::function<Profile(float)> bullNoseProfile(float cornerRadius)
{
    return [cornerRadius](float radius) -> Profile {
        const float flat = radius - cornerRadius;
        return [radius, cornerRadius, flat](float d) {
            if (d <= flat) {
                return 0.0f;
            }
            const float r = d - flat;
            return d <= radius ? cornerRadius - std::sqrt(cornerRadius * cornerRadius - r * r) : kUnreached;
        };
    };
}

// P(d): 0 up to r, then (d - r) / t up to R.
inline std::function<Profile(float)> taperProfile(float top, float angle)
{
    return [top, angle](float radius) -> Profile {
        const float t = std::tan(angle * std::acos(-1.0f) / 180.0f);
        return [radius, top, t](float d) {
            if (d <= radius) {
                return 0.0f;
            }
            return d <= top ? (d - radius) / t : kUnreached;
        };
    };
}

// P(d) = d / t up to R.
inline std::function<Profile(float)> chamferProfile(float angle)
{
    return [angle](float radius) -> Profile {
        const float t = std::tan(angle * std::acos(-1.0f) / 180.0f);
        return [radius, t](float d) { return d <= radius ? d / t : kUnreached; };
    };
}

}  // namespace zmaptest

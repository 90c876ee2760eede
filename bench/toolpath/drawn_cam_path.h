#pragma once

// The CAM program of a drawing benchmark's size (range 0; a small one in the smoke run),
// interpreted once per size, and the GL context to draw it on.

#include "cam_path.h"
#include "gl_target.h"
#include "support/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace benchtoolpath {

inline const CamPath* cachedCamPath(std::size_t lines, bool random = false)
{
    static std::map<std::pair<std::size_t, bool>, std::optional<CamPath>> paths;
    auto found = paths.find({lines, random});
    if (found == paths.end()) {
        found = paths.emplace(std::pair{lines, random}, camPath(lines, random)).first;
    }
    return found->second ? &*found->second : nullptr;
}

inline std::size_t camLinesOf(const benchmark::State& state)
{
    return benchsupport::tiny() ? 2000 : static_cast<std::size_t>(state.range(0));
}

// Null, and the benchmark skipped with the reason, without a GL context or a program.
// random: the long random segments instead of the CAM program.
inline const CamPath* camPathToDraw(benchmark::State& state, bool random = false)
{
    if (glTarget() == nullptr) {
        state.SkipWithError("no GL context on this display");
        return nullptr;
    }
    const CamPath* cam = cachedCamPath(camLinesOf(state), random);
    if (cam == nullptr) {
        state.SkipWithError("the program could not be interpreted");
    }
    return cam;
}

}  // namespace benchtoolpath

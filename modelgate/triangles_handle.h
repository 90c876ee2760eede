#pragma once

#include "modelgate/modelgate.h"

#include <memory>

namespace modelgate {

// Releases a container the way the boundary requires: Clear frees its arrays, then the
// object itself goes.
struct MODELGATE_API TrianglesDeleter {
    void operator()(QLTriangles* triangles) const noexcept;
};

using TrianglesHandle = std::unique_ptr<QLTriangles, TrianglesDeleter>;
using ModelgateHandle = std::unique_ptr<QLModelgate>;

inline TrianglesHandle makeTriangles() { return TrianglesHandle(QLTriangles::Initial()); }
inline TrianglesHandle makeTriangles(unsigned n) { return TrianglesHandle(QLTriangles::Initial(n)); }
inline ModelgateHandle makeModelgate() { return ModelgateHandle(QLModelgate::Initial()); }

}  // namespace modelgate

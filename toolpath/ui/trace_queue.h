#pragma once

// The pieces of the path a run or a step adds to the kept trace between two frames: trace
// segments of the animation and moves drawn whole, each under the transform in force when
// it came. The worker (or a step on the UI thread) adds them under the viewport's lock;
// paintGL takes them under the same lock and draws them into the trace before it composes
// the frame, so a frame draws only what is new, whatever the length of the path.

#include "toolpath/ui/path_drawer.h"

#include "nc/path_records.h"
#include "simulate/matrix4.h"
#include "simulate/point3f.h"

#include <cstdint>
#include <vector>

namespace toolpath {

class TraceQueue {
public:
    // Later pieces are drawn under the transform.
    void SetTransform(const simulate::Matrix4& transform);
    void AddSegment(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind);
    void AddWholeMove(std::uint32_t move);
    bool Empty() const { return m_pieces.empty(); }
    void Clear();
    // GL, in paintGL with the trace bound: draws the pieces in order with the scene's
    // colours and model-view, then forgets them. The model-view is the scene's again.
    void DrawAndClear(const PathScene& scene, PathDrawer& drawer);

private:
    struct Piece {
        simulate::Point3f from;
        simulate::Point3f to;
        std::int32_t kind = nc::kItemFeed;
        std::uint32_t move = 0;  // a whole move's index
        bool whole = false;
        std::uint32_t transform = 0;  // index into m_transforms
    };
    std::vector<simulate::Matrix4> m_transforms{simulate::identityMatrix()};
    std::vector<Piece> m_pieces;
};

}  // namespace toolpath

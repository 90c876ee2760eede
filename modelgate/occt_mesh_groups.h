#pragma once

#include <TopoDS_Shape.hxx>

#include <vector>

namespace modelgate {

// Parts of a model that share no edge and no vertex with the rest: the mesher gives each one
// the same triangles on its own as amid the whole model, so groups can be meshed side by side.
struct MeshGroup {
    // One compound per shape that the group takes parts from, in the shapes' order: meshed one
    // after another, as the whole shapes would be.
    std::vector<TopoDS_Shape> pieces;
    int faces = 0;
};

// The groups of the shapes' parts (the shapes' compounds opened down to what is no compound),
// most faces first; parts without faces are left out, as the mesher leaves them.
std::vector<MeshGroup> independentGroups(const std::vector<TopoDS_Shape>& shapes);

}  // namespace modelgate

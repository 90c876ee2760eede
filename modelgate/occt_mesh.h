#pragma once

#include "modelgate/occt_reader.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace modelgate {

// The meshing half of a kernel read: meshes the shapes' independent parts (occt_mesh_groups.h;
// shared edges discretised once; side by side and faces over the cores when options.parallel)
// and appends the triangles of every face in explorer order. Progress counts meshed faces; faces left without triangles are counted in
// notes.unmeshedFaces.
bool meshShapes(const std::vector<TopoDS_Shape>& shapes, double deflection, QLTriangles& out,
                OperationControl& control, const MeshOptions& options, KernelReadNotes& notes);

}  // namespace modelgate

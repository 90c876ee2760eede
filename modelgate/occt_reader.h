#pragma once

#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <string>

namespace modelgate {

struct MeshOptions {
    // Spread the meshing over the machine's cores: parts that share nothing side by side, the
    // faces of each part over the cores. One core or many, parts that share an edge or a
    // vertex are meshed in one pass with every shared edge discretised once, so the mesh is
    // the same watertight one either way.
    bool parallel = false;
};

// What a kernel read could not carry over from the file into the mesh.
struct KernelReadNotes {
    int unreadFaces = 0;    // faces of the file that the transfer left out
    int unmeshedFaces = 0;  // faces of the model without triangles after meshing
};

// Read an IGES or STEP model with the geometry kernel in this process, mesh its faces at the
// given linear deflection and append their triangles (one normal each) in explorer order,
// counter-clockwise seen from outside the part. Progress counts meshed faces. A cancel
// empties the container and gives true; an unreadable model, a kernel error or a full
// container gives false. Never throws, but a fault inside the kernel ends the process: the
// importer runs these in a child process (kernel_process.h).
bool readIgesInProcess(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
                       const MeshOptions& options, KernelReadNotes& notes);
bool readStepInProcess(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
                       const MeshOptions& options, KernelReadNotes& notes);

}  // namespace modelgate

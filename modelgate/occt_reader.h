#pragma once

#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <string>

namespace modelgate {

struct MeshOptions {
    // Mesh each shape with the kernel's parallel mesher before the faces are collected;
    // otherwise faces are meshed one at a time in explorer order.
    bool parallel = false;
};

// Read an IGES or STEP model with the geometry kernel, mesh its faces at the given linear
// deflection and append their triangles (one normal each) in explorer order, counter-clockwise
// seen from outside the part. Progress counts faces. A cancel empties the container and gives
// true; an unreadable model, a kernel error or a full container gives false. Never throws.
bool ReadIges(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options = {});
bool ReadStep(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options = {});

}  // namespace modelgate

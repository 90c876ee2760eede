#pragma once

#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <string>

namespace modelgate {

// Write the container's triangles (one normal each) as binary or text STL through a
// temporary file. An empty container gives false and makes no file. A cancel keeps the old
// file and gives true; a write error keeps it and gives false. Progress counts facets.
bool WriteBinaryStl(const std::string& path, QLTriangles& in, OperationControl& control);
bool WriteAsciiStl(const std::string& path, QLTriangles& in, OperationControl& control);

}  // namespace modelgate

#pragma once

#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <string>
#include <system_error>

namespace modelgate {

// Write the container's triangles (one normal each) as binary or text STL through a
// temporary file. An empty container gives false and makes no file. A cancel keeps the old
// file and gives true; a write error keeps it and gives false, with the system's reason in
// *error when asked. Progress counts facets.
bool WriteBinaryStl(const std::string& path, QLTriangles& in, OperationControl& control,
                    std::error_code* error = nullptr);
bool WriteAsciiStl(const std::string& path, QLTriangles& in, OperationControl& control,
                   std::error_code* error = nullptr);

}  // namespace modelgate

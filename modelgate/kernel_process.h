#pragma once

#include "modelgate/import_notes.h"
#include "modelgate/model_format.h"
#include "modelgate/modelgate.h"
#include "modelgate/occt_reader.h"
#include "modelgate/operation_control.h"

#include <string>

namespace modelgate {

// Reads an IGES or STEP model as readIgesInProcess/readStepInProcess do, but with the
// geometry kernel in a child process: a fault inside the kernel (damaged files make it read
// freed memory) ends that process only, and the import fails with the notes saying so. A
// pause stops the process where it is, a cancel ends it at once, even inside a face that
// meshes for minutes. The mesh comes back through a memory file.
bool ReadIges(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options, ImportNotes& notes);
bool ReadStep(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options, ImportNotes& notes);

// The kernel program beside the library (or beside the program that links the library in).
std::string kernelProgramPath();

}  // namespace modelgate

#pragma once

// Why the exporter's last Export failed, for the program to tell the user. Export's result
// stays what it always was; this says more about it.

#include "modelgate/modelgate.h"
#include "modelgate/modelgate_export.h"

#include <system_error>

namespace modelgate {

// The system's reason (a full disk, a read-only folder, no permission) for the last Export
// that could not write its file; clear after one that wrote it, was cancelled or had nothing
// to write, and before the first.
MODELGATE_API std::error_code LastExportError(const QLModelgate& exchange);

}  // namespace modelgate

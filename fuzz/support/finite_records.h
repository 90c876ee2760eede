#pragma once

// The property every interpreter run keeps: each record, extent and matrix holds finite
// values, and each item points at a record that exists.

#include "nc/path_extents.h"
#include "nc/path_results.h"

namespace fuzzsupport {

// Aborts with what failed.
void checkRecords(const nc::PathResults& results, const nc::PathExtents& extents);

}  // namespace fuzzsupport

#pragma once

#include "modelgate/modelgate_export.h"

namespace modelgate {

// The library links no UI: the program installs the function that shows "内存不足" (caption
// "Quorel", error icon) on the thread that ran out of memory. Until then the text goes to
// standard error.
using OutOfMemoryHandler = void (*)();
MODELGATE_API void SetOutOfMemoryHandler(OutOfMemoryHandler handler);

// Called by the container and the readers where an allocation failed.
void reportOutOfMemory();

}  // namespace modelgate

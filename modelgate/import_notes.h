#pragma once

// What an import could not carry over from the file, for the program to tell the user. The
// importer's Import result stays what it always was; these notes say more about it.

#include "modelgate/modelgate.h"
#include "modelgate/modelgate_export.h"

#include <string>

namespace modelgate {

struct ImportNotes {
    int unreadFaces = 0;       // faces of an IGES or STEP file that could not be read
    int unmeshedFaces = 0;     // faces that could not be meshed
    int badNumberLine = 0;     // line of a text STL vertex that is not a finite number; 0 for none
    bool cutShort = false;     // binary STL shorter than its facet count: the whole records came in
    bool kernelFault = false;  // the geometry kernel failed inside the file and the read was ended
    std::string kernelNotStarted;  // the kernel program that could not be found or started; empty for none
    int kernelStartError = 0;      // why not, as an errno value
};

// A model that came in with parts missing: the user decides whether to keep it.
inline bool isPartial(const ImportNotes& notes)
{
    return notes.unreadFaces > 0 || notes.unmeshedFaces > 0 || notes.cutShort;
}

// The notes of the importer's last Import (all clear before its first, and after Export).
MODELGATE_API ImportNotes LastImportNotes(const QLModelgate& exchange);

}  // namespace modelgate

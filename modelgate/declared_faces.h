#pragma once

// The faces an IGES or STEP file declares, counted in its text. An entity the geometry
// kernel cannot load (a damaged parameter, a type number or a record gone) is missing from
// the kernel's model, so only the text tells how many faces a transfer should have given.

#include <istream>

namespace modelgate {

// IGES: directory entries of a face (B-rep face, trimmed or bounded surface), and
// parametric surfaces that are no part of another entity, which stand as faces of their
// own. An entry counts when either of its directory lines or its parameter data names such
// a type.
int countDeclaredIgesFaces(std::istream& in);

// STEP: records of a face (advanced face, face surface, alone or in a complex record), and
// members of a shell or face set that name no face record, whether missing or garbled.
int countDeclaredStepFaces(std::istream& in);

}  // namespace modelgate

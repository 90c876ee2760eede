#pragma once

#include "modelgate/import_notes.h"
#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace modelgate {

// Reads a binary or text STL file into the container. The file is binary when its length is
// 84 + 50 x the facet count at offset 80, or when it does not read as text and holds more or
// fewer bytes than that: bytes after the counted records are ignored, and a file shorter than
// its count gives the whole records it has with notes.cutShort set. Anything else is text,
// read in pieces of a few megabytes. A file that gives no triangle, a binary record with a
// vertex that is not a finite number, and text with such a vertex (notes.badNumberLine
// names its line), cannot be read: false.
// Progress counts bytes. A cancel empties the container and gives true.
bool ReadStl(const std::string& path, QLTriangles& out, OperationControl& control, ImportNotes& notes);

// Every whole record after the 84-byte head of data.
bool ReadBinaryStl(std::string_view data, QLTriangles& out, OperationControl& control);
// text: lower-cased STL text. badNumberLine as for ReadStl's notes.
bool ReadAsciiStl(std::string_view text, QLTriangles& out, OperationControl& control, int& badNumberLine);

// The file's winding, decided by its first facet whose stored and computed normals are both
// usable and not at right angles: true keeps every facet's vertex order, false reverses it
// for the whole file.
bool StlWindingMatchesBinary(std::string_view data);
bool StlWindingMatchesText(std::string_view text);

}  // namespace modelgate

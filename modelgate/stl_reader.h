#pragma once

#include "modelgate/modelgate.h"
#include "modelgate/operation_control.h"

#include <string>
#include <string_view>

namespace modelgate {

// Reads a binary or text STL file into the container. The file is binary exactly when its
// length is 84 + 50 x the facet count at offset 80; anything else is text. Progress counts
// bytes. A cancel empties the container and gives true.
bool ReadStl(const std::string& path, QLTriangles& out, OperationControl& control);

bool ReadBinaryStl(std::string_view data, QLTriangles& out, OperationControl& control);
// text: lower-cased STL text.
bool ReadAsciiStl(std::string_view text, QLTriangles& out, OperationControl& control);

// The file's winding, decided by its first facet whose stored and computed normals are both
// usable: true keeps every facet's vertex order, false reverses it for the whole file.
bool StlWindingMatchesBinary(std::string_view data);
bool StlWindingMatchesText(std::string_view text);

}  // namespace modelgate

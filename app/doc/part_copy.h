#pragma once

// Fills a part container with the triangles, normals and box of another one. The
// document keeps its own container object for the life of the document; an import
// refills it on the UI thread from the container the worker made.

class QLTriangles;

namespace quorel {

// False when the target ran out of memory (its message was shown); it then holds what fit.
bool copyPartTriangles(QLTriangles& target, QLTriangles& source);

}  // namespace quorel

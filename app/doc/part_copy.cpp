/*
 * Refills a part container from another one. Each triangle is added from nine consecutive floats
 * (three points of x, y, z), with one three-float normal per triangle when the source has normals.
 * The bounding box is taken from the source instead of being worked out again, and the container
 * is compacted at the end.
 */
#include "app/doc/part_copy.h"

#include "modelgate/modelgate.h"

namespace quorel {

bool copyPartTriangles(QLTriangles& target, QLTriangles& source)
{
    // Clear and Rewind empty the target first, so a refill never mixes the old mesh with the new
    // one.
    target.Clear();
    target.Rewind();
    const unsigned triangles = source.GetTriangleCount();
    const float* vertex = source.GetVertices();
    const float* normal = source.GetNormals();
    bool complete = true;
    // Triangle k starts at float 9k; a source with no vertex array copies nothing.
    for (unsigned k = 0; k < triangles && vertex != nullptr; ++k, vertex += 9) {
        if (!target.AddTriangle(vertex, vertex + 3, vertex + 6)) {
            complete = false;
            break;
        }
        if (normal != nullptr) {
            // The normal of triangle k is at float 3k of the normal array.
            target.AddNormal(normal + 3 * static_cast<std::size_t>(k));
        }
    }
    float box[6];
    source.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    // The source's box is copied even when the loop stopped early, so after a partial copy it can
    // cover more than the triangles that fit.
    target.SetBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    target.Compact();
    return complete;
}

}  // namespace quorel

// Any bytes as a binary STL file and, lower-cased, as a text STL file: a read that
// succeeds gives whole triangles of finite vertices inside a finite bounding box.

#include "modelgate/operation_control.h"
#include "modelgate/stl_reader.h"
#include "modelgate/triangle_buffer.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Aborts unless the buffer has three vertices per triangle, a finite bounding box, and every
// vertex coordinate finite and inside that box.
void checkTriangles(modelgate::CTriangleBuffer& triangles)
{
    const unsigned vertices = triangles.GetVertexCount();
    FUZZ_CHECK(vertices == 3 * triangles.GetTriangleCount(), "whole triangles");
    float box[6];
    triangles.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    for (float v : box) {
        FUZZ_CHECK(std::isfinite(v), "bounding box finite");
    }
    const float* xyz = triangles.GetVertices();
    for (unsigned i = 0; i < vertices; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float v = xyz[3 * i + axis];
            FUZZ_CHECK(std::isfinite(v), "vertex finite");
            // box[2*axis] is read as the axis's upper bound and box[2*axis+1] as its lower, the
            // order in which GetBoundingBox is handed its pointers.
            FUZZ_CHECK(v <= box[2 * axis] && v >= box[2 * axis + 1], "vertex inside the bounding box");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzzsupport::asText(data, size);
    modelgate::OperationControl control;
    // A binary STL needs its 80-byte header and 4-byte triangle count, so shorter inputs skip the
    // binary read.
    if (size >= 84) {
        modelgate::CTriangleBuffer binary;
        if (modelgate::ReadBinaryStl(bytes, binary, control)) {
            checkTriangles(binary);
        }
    }
    // The text read stops at the first NUL and sees only lower-case letters, so the same bytes
    // also exercise the text parser.
    std::string text(bytes.substr(0, bytes.find('\0')));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    modelgate::CTriangleBuffer ascii;
    // The reader fills in the line of a bad number; it is not checked here.
    int badNumberLine = 0;
    if (modelgate::ReadAsciiStl(text, ascii, control, badNumberLine)) {
        checkTriangles(ascii);
    }
    return 0;
}

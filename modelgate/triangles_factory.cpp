// The container factories and the release that the boundary requires.
#include "modelgate/modelgate.h"
#include "modelgate/triangle_buffer.h"
#include "modelgate/triangles_handle.h"

#include <new>

using modelgate::CTriangleBuffer;

// Nothrow allocation, inherited by CTriangleBuffer: the factories below give null instead of
// throwing, and no constructor runs then.
void* QLTriangles::operator new(std::size_t size) noexcept { return ::operator new(size, std::nothrow); }

void QLTriangles::operator delete(void* object) { ::operator delete(object); }

// No arrays yet; the first AddTriangle allocates them.
QLTriangles* QLTriangles::Initial() { return new CTriangleBuffer(); }

QLTriangles* QLTriangles::Initial(unsigned n) { return new CTriangleBuffer(CTriangleBuffer::Form::Triangles, 0, 0, n); }

QLTriangles* QLTriangles::Initial(unsigned columns, unsigned rows, unsigned n)
{
    return new CTriangleBuffer(CTriangleBuffer::Form::GridStrip, columns, rows, n);
}

// Vertex array only; columns and rows are kept.
QLTriangles* QLTriangles::InitialB(unsigned columns, unsigned rows, unsigned n)
{
    return new CTriangleBuffer(CTriangleBuffer::Form::VertexOnly, columns, rows, n);
}

namespace modelgate {

void TrianglesDeleter::operator()(QLTriangles* triangles) const noexcept
{
    // A null pointer releases nothing.
    if (triangles == nullptr) {
        return;
    }
    // Clear frees the arrays before the object goes, on either path.
    triangles->Clear();
    // Destroy through the real type: the interface's destructor is not virtual.
    if (auto* buffer = dynamic_cast<CTriangleBuffer*>(triangles)) {
        delete buffer;
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    delete triangles;
#pragma GCC diagnostic pop
}

}  // namespace modelgate

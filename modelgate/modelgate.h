#pragma once

// The library's boundary. The program calls the virtual functions of both classes by their
// place in the table, so their order and signatures never change.

#include "modelgate/modelgate_export.h"

#include <cstddef>
#include <string>

// A point, normal or colour as it crosses the boundary: three floats in this order.
struct MODELGATE_API TriVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(TriVertex) == 3 * sizeof(float));

class QLTriangles;

// Part-model importer and STL exporter. Import and Export run on the caller's thread;
// Pause, Resume and Cancel may come from a second thread and the progress getters from a third.
class MODELGATE_API QLModelgate {
public:
    // A new importer, or null when it cannot be allocated.
    static QLModelgate* Initial();

    QLModelgate() = default;
    QLModelgate(const QLModelgate&) = default;
    QLModelgate& operator=(const QLModelgate&) = default;
    virtual ~QLModelgate() = default;

    virtual bool Import(std::string path, float deflection, QLTriangles* out) = 0;
    virtual bool Export(std::string path, QLTriangles* in, bool binary) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Cancel() = 0;
    virtual int GetProgress() = 0;
    virtual int GetTotal() = 0;
};

// Triangle container. Its destructor is not virtual and frees nothing: a caller that is done
// with a container calls Clear and then deletes it (modelgate::TrianglesHandle does both).
class MODELGATE_API QLTriangles {
public:
    // Triangle form without arrays; the first AddTriangle allocates them.
    static QLTriangles* Initial();
    // Triangle form sized for n + 10 vertices.
    static QLTriangles* Initial(unsigned n);
    // Grid-strip form: one normal and one colour per vertex, strip flags.
    static QLTriangles* Initial(unsigned columns, unsigned rows, unsigned n);
    // Vertex-only form for DrawStrip.
    static QLTriangles* InitialB(unsigned columns, unsigned rows, unsigned n);

    QLTriangles() = default;
    QLTriangles(const QLTriangles&) = default;
    QLTriangles& operator=(const QLTriangles&) = default;
    ~QLTriangles() = default;

    // Objects are made and released by the library's allocator, whatever pointer type the
    // caller deletes through.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* object);

    virtual float* GetVertices() = 0;
    virtual float* GetNormals() = 0;
    virtual unsigned GetTriangleCount() = 0;
    virtual unsigned GetVertexCount() = 0;
    virtual void AddVertexPairWithFlags(const float* a, const float* b, char firstFlag, char secondFlag) = 0;
    virtual bool AddTriangle(const float* first, const float* second, const float* third) = 0;
    virtual int AddNormal(const float* normal) = 0;
    virtual int AddColor(const float* colour) = 0;
    virtual unsigned AddVertex(const float* vertex) = 0;
    virtual unsigned AddVertexPair(const float* a, const float* b) = 0;
    virtual void AddCoordinate(float value) = 0;
    virtual void AddNormalTwice(const float* normal) = 0;
    virtual void AddColorTwice(const float* colour) = 0;
    virtual void GetBoundingBox(float* maxX, float* minX, float* maxY, float* minY, float* maxZ, float* minZ) = 0;
    virtual void SetBoundingBox(float maxX, float minX, float maxY, float minY, float maxZ, float minZ) = 0;
    virtual void DrawStrip(const float* normal) = 0;
    virtual void DrawTriangles() = 0;
    virtual void DrawGrid() = 0;
    virtual void Clear() = 0;
    virtual void Rewind() = 0;
    virtual bool Compact() = 0;
};

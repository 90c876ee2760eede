#pragma once

#include "modelgate/large_allocation.h"
#include "modelgate/modelgate.h"
#include "modelgate/triangle_box.h"

#include <cstddef>
#include <memory>

namespace modelgate {

// The one container behind QLTriangles: a vertex array with parallel normal, colour and
// strip-flag arrays, a write position in each, and a running bounding box. Every add is
// checked against the room its array has; only AddTriangle grows the arrays.
class CTriangleBuffer final : public QLTriangles {
public:
    enum class Form { Triangles, GridStrip, VertexOnly };

    // Triangle form without arrays (QLTriangles::Initial()).
    CTriangleBuffer() = default;
    // Sized forms; capacity is n + 10 vertices. An array that cannot be allocated stays
    // absent after the out-of-memory message.
    CTriangleBuffer(Form form, unsigned columns, unsigned rows, unsigned n);

    float* GetVertices() override { return m_vertices.data.get(); }
    float* GetNormals() override { return m_normals.data.get(); }
    unsigned GetTriangleCount() override { return m_count / 3; }
    unsigned GetVertexCount() override { return m_count; }
    void AddVertexPairWithFlags(const float* a, const float* b, char firstFlag, char secondFlag) override;
    bool AddTriangle(const float* first, const float* second, const float* third) override;
    int AddNormal(const float* normal) override;
    int AddColor(const float* colour) override;
    unsigned AddVertex(const float* vertex) override;
    unsigned AddVertexPair(const float* a, const float* b) override;
    void AddCoordinate(float value) override;
    void AddNormalTwice(const float* normal) override;
    void AddColorTwice(const float* colour) override;
    void GetBoundingBox(float* maxX, float* minX, float* maxY, float* minY, float* maxZ, float* minZ) override;
    void SetBoundingBox(float maxX, float minX, float maxY, float minY, float maxZ, float minZ) override;
    void DrawStrip(const float* normal) override;
    void DrawTriangles() override;
    void DrawGrid() override;
    void Clear() override;
    void Rewind() override;
    bool Compact() override;

    // A reader that knows how many triangles follow sizes an empty container for them at
    // once, to what Compact would leave, instead of growing tenfold on the way. Nothing
    // changes when the container holds anything or the arrays cannot be had.
    void reserveTriangles(std::size_t triangles);

    // Appends count triangles (9 floats each) with their normals (3 floats each), as count
    // AddTriangle and AddNormal calls would, in one pass: for readers that hand over
    // thousands at a time. False as AddTriangle's false.
    bool appendTriangles(const float* vertices, const float* normals, std::size_t count);

    // For a reader that writes count more triangles in place, from several threads at once:
    // the vertex (9 floats a triangle) and normal (3) arrays at their write positions, where
    // appendTriangles would put them. False, with nothing changed, when the arrays lack the
    // room. The triangles count as added only with takeWritten.
    bool slotsFor(std::size_t count, float*& vertices, float*& normals);
    // Adds the count triangles written after slotsFor; box: their vertices' box.
    void takeWritten(std::size_t count, const TriangleBox& box);

    // Vertices the arrays were sized for; 0 while there are none.
    unsigned capacity() const { return m_capacity; }

private:
    template <typename T>
    struct Array {
        std::unique_ptr<T[], LargeFree> data;
        std::size_t size = 0;      // elements (floats or flag bytes) allocated
        std::size_t position = 0;  // next element to write

        bool allocate(std::size_t elements);
        // Keeps the first elements; the old block stays when this fails.
        bool resize(std::size_t elements);
        void release();
        bool hasRoom(std::size_t elements) const { return data && position + elements <= size; }
        void put(const T* values, std::size_t elements)
        {
            T* target = data.get() + position;
            for (std::size_t i = 0; i < elements; ++i) {
                target[i] = values[i];
            }
            position += elements;
        }
    };

    bool growTo(std::size_t newCapacity);

    unsigned m_count = 0;
    unsigned m_capacity = 0;
    unsigned m_columns = 0;
    unsigned m_rows = 0;
    Array<float> m_vertices;
    Array<float> m_normals;
    Array<float> m_colours;
    Array<unsigned char> m_flags;
    TriangleBox m_box;
};

}  // namespace modelgate

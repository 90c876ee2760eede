#pragma once

// Small part meshes for the engines that read a QLTriangles: a container built from a
// list of triangles, and a stub over plain arrays.

#include "modelgate/modelgate.h"
#include "modelgate/triangles_handle.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testsupport {

using Triangle = std::array<std::array<float, 3>, 3>;

// The triangles in the given order, each with the normal (0, 0, 1) (none of the
// engines under test reads the stored normal before it writes it).
inline modelgate::TrianglesHandle makeMesh(std::initializer_list<Triangle> triangles)
{
    modelgate::TrianglesHandle mesh = modelgate::makeTriangles();
    const float up[3] = {0.0f, 0.0f, 1.0f};
    for (const Triangle& t : triangles) {
        if (!mesh->AddTriangle(t[0].data(), t[1].data(), t[2].data()) || mesh->AddNormal(up) != 1) {
            throw std::runtime_error("test mesh could not be built");
        }
    }
    return mesh;
}

// A container over plain arrays for the shapes the real one never takes: a vertex
// count that is not a multiple of 3, or a count without arrays (an empty vector stands
// for a missing array).
class StubTriangles final : public QLTriangles {
public:
    StubTriangles(std::vector<float> vertices, std::vector<float> normals, unsigned vertexCount)
        : m_vertices(std::move(vertices)), m_normals(std::move(normals)), m_vertexCount(vertexCount)
    {
    }
    float* GetVertices() override { return m_vertices.empty() ? nullptr : m_vertices.data(); }
    float* GetNormals() override { return m_normals.empty() ? nullptr : m_normals.data(); }
    unsigned GetTriangleCount() override { return m_vertexCount / 3; }
    unsigned GetVertexCount() override { return m_vertexCount; }
    void AddVertexPairWithFlags(const float*, const float*, char, char) override {}
    bool AddTriangle(const float*, const float*, const float*) override { return false; }
    int AddNormal(const float*) override { return 0; }
    int AddColor(const float*) override { return 0; }
    unsigned AddVertex(const float*) override { return 0; }
    unsigned AddVertexPair(const float*, const float*) override { return 0; }
    void AddCoordinate(float) override {}
    void AddNormalTwice(const float*) override {}
    void AddColorTwice(const float*) override {}
    void GetBoundingBox(float* maxX, float* minX, float* maxY, float* minY, float* maxZ, float* minZ) override
    {
        *maxX = m_box[0];
        *minX = m_box[1];
        *maxY = m_box[2];
        *minY = m_box[3];
        *maxZ = m_box[4];
        *minZ = m_box[5];
    }
    void SetBoundingBox(float maxX, float minX, float maxY, float minY, float maxZ, float minZ) override
    {
        m_box = {maxX, minX, maxY, minY, maxZ, minZ};
    }
    void DrawStrip(const float*) override {}
    void DrawTriangles() override {}
    void DrawGrid() override {}
    void Clear() override {}
    void Rewind() override {}
    bool Compact() override { return true; }

    const std::vector<float>& vertices() const { return m_vertices; }
    const std::vector<float>& normals() const { return m_normals; }
    const std::array<float, 6>& box() const { return m_box; }

private:
    std::vector<float> m_vertices;
    std::vector<float> m_normals;
    unsigned m_vertexCount;
    std::array<float, 6> m_box{1, 0, 1, 0, 1, 0};
};

}  // namespace testsupport

/*
 * Checks the triangle container's storage: its vertex, normal and colour arrays, how they grow and
 * compact, the bounding box, and the limits of arrays sized up front. Containers come from
 * makeTriangles or the Initial and InitialB factories and are reached through TrianglesHandle. The
 * buffer helper casts a handle to CTriangleBuffer to read its capacity, counted in vertices, and
 * to call reserveTriangles and appendTriangles. addNumberedTriangle derives every value from the
 * triangle's index, so any slot can be checked after a copy. The last test compares a bulk append
 * with one-by-one adds in three starting states.
 */
#include "modelgate/triangle_buffer.h"
#include "modelgate/triangles_handle.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using modelgate::CTriangleBuffer;
using modelgate::TrianglesHandle;

namespace {

// This is the largest finite float; an empty box holds it as each minimum and its negative as each
// maximum, so the first point replaces both.
constexpr float kBig = 3.4028235e38f;

// A reference dynamic_cast throws std::bad_cast if the handle holds another type, which fails the
// test.
CTriangleBuffer& buffer(const TrianglesHandle& handle) { return dynamic_cast<CTriangleBuffer&>(*handle); }

// Triangle i has the vertices (i, 3i, -i), (i+1, 3i, -i), (i, 3i+1, -i) and normal (0, 0, i).
void addNumberedTriangle(QLTriangles& triangles, int i)
{
    const float a[3] = {float(i), float(3 * i), float(-i)};
    const float b[3] = {float(i + 1), float(3 * i), float(-i)};
    const float c[3] = {float(i), float(3 * i + 1), float(-i)};
    ASSERT_TRUE(triangles.AddTriangle(a, b, c));
    const float n[3] = {0, 0, float(i)};
    triangles.AddNormal(n);
}

// GetBoundingBox fills x max, x min, y max, y min, z max and z min in that order. For example, one
// triangle on (0,0,0), (1,0,0), (0,1,0) yields {1, 0, 1, 0, 0, 0}.
std::array<float, 6> boxOf(QLTriangles& triangles)
{
    std::array<float, 6> box{};
    triangles.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    return box;
}

}  // namespace

TEST(TriangleBuffer, NewContainerHasNoArraysAndAnEmptyBox)
{
    TrianglesHandle triangles = modelgate::makeTriangles();
    EXPECT_EQ(triangles->GetVertices(), nullptr);
    EXPECT_EQ(triangles->GetNormals(), nullptr);
    EXPECT_EQ(triangles->GetVertexCount(), 0u);
    EXPECT_EQ(triangles->GetTriangleCount(), 0u);
    EXPECT_EQ(boxOf(*triangles), (std::array<float, 6>{-kBig, kBig, -kBig, kBig, -kBig, kBig}));
}

TEST(TriangleBuffer, GrowsTenfoldWhenTheLastSlotWouldBeUsedAndKeepsWhatItHeld)
{
    TrianglesHandle triangles = modelgate::makeTriangles();
    for (int i = 0; i < 333; ++i) {
        addNumberedTriangle(*triangles, i);
    }
    // 333 triangles hold 999 vertices, one short of the first allocation of 1000.
    EXPECT_EQ(buffer(triangles).capacity(), 1000u);
    EXPECT_EQ(triangles->GetVertexCount(), 999u);

    // Three more vertices would reach the capacity (999 + 3 = 1002), so the arrays grow tenfold to
    // 10000.
    addNumberedTriangle(*triangles, 333);
    EXPECT_EQ(buffer(triangles).capacity(), 10000u);
    ASSERT_EQ(triangles->GetTriangleCount(), 334u);
    const float* vertices = triangles->GetVertices();
    const float* normals = triangles->GetNormals();
    for (int i = 0; i < 334; ++i) {
        // Index 9i+3 is the second vertex's x (i+1) and 9i+7 is the third vertex's y (3i+1), so
        // each triangle's values survived the copy.
        EXPECT_EQ(vertices[9 * i + 3], float(i + 1)) << "triangle " << i;
        EXPECT_EQ(vertices[9 * i + 7], float(3 * i + 1)) << "triangle " << i;
        EXPECT_EQ(normals[3 * i + 2], float(i)) << "normal " << i;
    }
}

TEST(TriangleBuffer, CompactLeavesFiveSpareVertices)
{
    TrianglesHandle triangles = modelgate::makeTriangles();
    // Compacting an empty container succeeds and allocates nothing.
    EXPECT_TRUE(triangles->Compact());
    EXPECT_EQ(triangles->GetVertices(), nullptr);

    for (int i = 0; i < 333; ++i) {
        addNumberedTriangle(*triangles, i);
    }
    ASSERT_TRUE(triangles->Compact());
    // The 999 used vertices plus five spare give 1004.
    EXPECT_EQ(buffer(triangles).capacity(), 1004u);
    EXPECT_EQ(triangles->GetVertices()[9 * 332], 332.0f);
    EXPECT_EQ(triangles->GetNormals()[3 * 332 + 2], 332.0f);
    // Still filled and grown from there.
    addNumberedTriangle(*triangles, 333);
    // 999 + 3 = 1002 stays below 1004, so the arrays do not grow.
    EXPECT_EQ(buffer(triangles).capacity(), 1004u);
    addNumberedTriangle(*triangles, 334);
    // 1002 + 3 = 1005 passes 1004, so the capacity grows tenfold from the compacted size, to
    // 10040.
    EXPECT_EQ(buffer(triangles).capacity(), 10040u);
    EXPECT_EQ(triangles->GetNormals()[3 * 334 + 2], 334.0f);
}

TEST(TriangleBuffer, BoundingBoxGrowsWithTrianglesAndSurvivesRewind)
{
    TrianglesHandle triangles = modelgate::makeTriangles();
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    ASSERT_TRUE(triangles->AddTriangle(a, b, c));
    EXPECT_EQ(boxOf(*triangles), (std::array<float, 6>{1, 0, 1, 0, 0, 0}));

    // Rewind resets the vertex count but keeps the arrays.
    triangles->Rewind();
    EXPECT_EQ(triangles->GetVertexCount(), 0u);
    const float d[3] = {0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(triangles->AddTriangle(d, d, d));
    EXPECT_EQ(triangles->GetVertices()[0], 0.5f);  // overwrote the first triangle
    // The box still holds the first triangle's extent and only z max rises to 0.5, so Rewind does
    // not reset the box.
    EXPECT_EQ(boxOf(*triangles), (std::array<float, 6>{1, 0, 1, 0, 0.5f, 0}));
}

TEST(TriangleBuffer, ClearReleasesTheArraysAndTheNextTriangleAllocatesAfresh)
{
    TrianglesHandle triangles = modelgate::makeTriangles(5000);
    // makeTriangles(5000) reserves 5010 vertices, ten more than asked; makeTriangles(2) likewise
    // gives 12.
    EXPECT_EQ(buffer(triangles).capacity(), 5010u);
    triangles->Clear();
    EXPECT_EQ(triangles->GetVertices(), nullptr);
    EXPECT_EQ(triangles->GetNormals(), nullptr);
    EXPECT_EQ(buffer(triangles).capacity(), 0u);
    addNumberedTriangle(*triangles, 1);
    // After Clear, the next add allocates the default 1000, as a new container does.
    EXPECT_EQ(buffer(triangles).capacity(), 1000u);
}

TEST(TriangleBuffer, TriangleCountFollowsWholeVerticesOnly)
{
    TrianglesHandle triangles = modelgate::makeTriangles(10);
    const float v[3] = {1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        triangles->AddVertex(v);
    }
    // Four vertices make one whole triangle, and the fourth vertex is a leftover.
    EXPECT_EQ(triangles->GetTriangleCount(), 1u);
    // AddCoordinate writes single floats after the last counted vertex without raising the vertex
    // count, so 7 lands at index 12, the fifth vertex's x.
    triangles->AddCoordinate(7.0f);
    triangles->AddCoordinate(8.0f);
    triangles->AddCoordinate(9.0f);
    EXPECT_EQ(triangles->GetVertexCount(), 4u);
    EXPECT_EQ(triangles->GetVertices()[12], 7.0f);
}

TEST(TriangleBuffer, WritesBeyondTheSizedArraysAreRefused)
{
    // Grid-strip form sized for n = 2, so 12 vertices, 12 normals and colours, 4 + 10 flags.
    TrianglesHandle grid(QLTriangles::Initial(2, 2, 2));
    const float p[3] = {1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        // AddVertexPair returns the new vertex count: 2, 4, … 12.
        EXPECT_EQ(grid->AddVertexPair(p, p), 2u * (i + 1));
        grid->AddNormalTwice(p);
        grid->AddColorTwice(p);
    }
    // Once the 12 slots are full, pairs, single vertices and flagged pairs are refused, and the
    // count stays at 12.
    EXPECT_EQ(grid->AddVertexPair(p, p), 12u);
    EXPECT_EQ(grid->AddVertex(p), 12u);
    grid->AddVertexPairWithFlags(p, p, 1, 1);
    EXPECT_EQ(grid->GetVertexCount(), 12u);
    grid->AddCoordinate(1.0f);
    // Full normal and colour arrays make AddNormal and AddColor return 0; the Twice variants are
    // also called past the end, and the test only needs them to return.
    EXPECT_EQ(grid->AddNormal(p), 0);
    EXPECT_EQ(grid->AddColor(p), 0);
    grid->AddNormalTwice(p);
    grid->AddColorTwice(p);

    TrianglesHandle sized = modelgate::makeTriangles(2);  // 12 vertices, 4 normals
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(sized->AddNormal(p), 0);
    }
    // The fifth normal finds no slot and returns 0, so AddNormal alone does not grow the array.
    EXPECT_EQ(sized->AddNormal(p), 0);

    // InitialB builds a vertex-only container with no normal array at all, so normal and colour
    // adds fail.
    TrianglesHandle vertexOnly(QLTriangles::InitialB(2, 2, 2));
    EXPECT_EQ(vertexOnly->AddNormal(p), 0);
    EXPECT_EQ(vertexOnly->AddColor(p), 0);
    EXPECT_EQ(vertexOnly->GetNormals(), nullptr);
}

TEST(TriangleBuffer, TrianglesAreAddedBeyondAFactorySizeByGrowing)
{
    TrianglesHandle triangles = modelgate::makeTriangles(2);  // capacity 12
    for (int i = 0; i < 4; ++i) {
        addNumberedTriangle(*triangles, i);
    }
    // The fourth triangle would bring 9 vertices to 12, the full capacity, so the arrays grow
    // tenfold to 120; normal 3 reads back, so the normals grew with them.
    EXPECT_EQ(buffer(triangles).capacity(), 120u);
    EXPECT_EQ(triangles->GetTriangleCount(), 4u);
    EXPECT_EQ(triangles->GetNormals()[3 * 3 + 2], 3.0f);
}

TEST(TriangleBuffer, AppendingManyAtOnceEqualsAddingOneByOne)
{
    struct Case {
        const char* name;
        bool reserved;  // sized beforehand, as readers that know the count do
        int before;     // triangles added one by one first
    };
    // In the last case, 330 triangles fill 990 of 1000 slots, so the 2100 appended vertices force
    // growth during the append.
    const Case cases[] = {
        {"reserved, empty", true, 0},
        {"growing from nothing", false, 0},
        {"growing past a full array", false, 330},
    };
    constexpr int kAppended = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrianglesHandle oneByOne = modelgate::makeTriangles();
        TrianglesHandle atOnce = modelgate::makeTriangles();
        if (c.reserved) {
            buffer(oneByOne).reserveTriangles(kAppended);
            buffer(atOnce).reserveTriangles(kAppended);
        }
        std::vector<float> vertices;
        std::vector<float> normals;
        for (int i = 0; i < c.before + kAppended; ++i) {
            // Indices start at -300 so the box spans both negative and positive values.
            addNumberedTriangle(*oneByOne, i - 300);
            if (i < c.before) {
                addNumberedTriangle(*atOnce, i - 300);
                continue;
            }
            const float v = static_cast<float>(i - 300);
            // These are the same nine vertex values and the same normal that addNumberedTriangle(i
            // - 300) writes.
            vertices.insert(vertices.end(), {v, 3 * v, -v, v + 1, 3 * v, -v, v, 3 * v + 1, -v});
            normals.insert(normals.end(), {0, 0, v});
        }
        // One call adds all 700 triangles; the result must match the one-by-one container in
        // count, vertices, normals and box.
        ASSERT_TRUE(buffer(atOnce).appendTriangles(vertices.data(), normals.data(), kAppended));
        ASSERT_EQ(atOnce->GetVertexCount(), oneByOne->GetVertexCount());
        const unsigned count = oneByOne->GetTriangleCount();
        EXPECT_EQ(std::vector<float>(atOnce->GetVertices(), atOnce->GetVertices() + 9 * count),
                  std::vector<float>(oneByOne->GetVertices(), oneByOne->GetVertices() + 9 * count));
        EXPECT_EQ(std::vector<float>(atOnce->GetNormals(), atOnce->GetNormals() + 3 * count),
                  std::vector<float>(oneByOne->GetNormals(), oneByOne->GetNormals() + 3 * count));
        EXPECT_EQ(boxOf(*atOnce), boxOf(*oneByOne));
    }
}

// Uses libmodelgate.so only through what it exports, as the program does.
#include "modelgate/modelgate.h"
#include "modelgate/triangles_handle.h"
#include "stl_facets.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using modelgate::test::binaryStl;

// Goes through the library only by its exported factories and interfaces, as the program does. The
// first test imports a one-facet binary STL, checks the exchange's counters before and after, then
// exports the triangles and compares the facet records. The second makes each container form, adds
// one triangle to each, and checks which forms carry normals.
TEST(ModelgateLibrary, ImportsAndExportsThroughTheFactoriesAndInterfaces)
{
    testsupport::TempDir dir;
    const auto file = dir.write("in.stl", binaryStl({{{0, 0, 1}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}}));

    modelgate::ModelgateHandle exchange = modelgate::makeModelgate();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->GetProgress(), 0);
    EXPECT_EQ(exchange->GetTotal(), 0);
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    ASSERT_TRUE(exchange->Import(file.string(), 0.1f, triangles.get()));
    ASSERT_EQ(triangles->GetTriangleCount(), 1u);
    // 134 is the size of a one-facet binary STL (80-byte header, 4-byte count, one 50-byte facet),
    // which the total is expected to match.
    EXPECT_EQ(exchange->GetTotal(), 134);

    ASSERT_TRUE(exchange->Export((dir / "out.stl").string(), triangles.get(), true));
    // Skipping 84 bytes drops header and count, so only the facet records must match.
    EXPECT_EQ(dir.read("out.stl").substr(84), dir.read("in.stl").substr(84));
}

TEST(ModelgateLibrary, EveryContainerFormIsMadeAndReleased)
{
    const modelgate::TrianglesHandle handles[] = {
        modelgate::makeTriangles(),
        modelgate::makeTriangles(100),
        modelgate::TrianglesHandle(QLTriangles::Initial(4, 3, 24)),
        modelgate::TrianglesHandle(QLTriangles::InitialB(4, 3, 24)),
    };
    const float p[3] = {1, 2, 3};
    for (const auto& triangles : handles) {
        ASSERT_NE(triangles, nullptr);
        EXPECT_TRUE(triangles->AddTriangle(p, p, p));
    }
    EXPECT_NE(handles[1]->GetNormals(), nullptr);
    EXPECT_EQ(handles[3]->GetNormals(), nullptr);
}

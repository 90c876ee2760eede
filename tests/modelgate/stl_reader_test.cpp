#include "modelgate/model_exchange.h"
#include "modelgate/stl_reader.h"
#include "modelgate/triangles_handle.h"
#include "stl_facets.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modelgate::test::binaryStl;
using modelgate::test::StlFacet;

namespace {

struct ReadResult {
    bool ok = false;
    std::vector<float> vertices;
    std::vector<float> normals;
};

ReadResult importFile(const std::filesystem::path& file)
{
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    ReadResult result;
    result.ok = exchange.Import(file.string(), 0.1f, triangles.get());
    const unsigned facets = triangles->GetTriangleCount();
    if (facets > 0) {
        result.vertices.assign(triangles->GetVertices(), triangles->GetVertices() + 9 * facets);
        result.normals.assign(triangles->GetNormals(), triangles->GetNormals() + 3 * facets);
    }
    return result;
}

const StlFacet kUpFacet{{0, 0, 1}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
const StlFacet kDownFacetCounterClockwise{{0, 0, -1}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};

}  // namespace

TEST(StlReader, FileWhoseFirstFacetDisagreesWithItsNormalIsReversedThroughout)
{
    testsupport::TempDir dir;
    const StlFacet second{{0, 0, 1}, {{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}}};
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string text =
            "solid x\n facet normal 0 0 -1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 0 1 0\n"
            "  endloop\n endfacet\n facet normal 0 0 1\n  outer loop\n   vertex 5 5 5\n   vertex 6 5 5\n"
            "   vertex 5 6 5\n  endloop\n endfacet\nendsolid x\n";
        const auto file = dir.write("part.stl", binary ? binaryStl({kDownFacetCounterClockwise, second}) : text);
        const ReadResult read = importFile(file);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.vertices, (std::vector<float>{0, 1, 0, 1, 0, 0, 0, 0, 0, 5, 6, 5, 6, 5, 5, 5, 5, 5}));
        EXPECT_EQ(read.normals, (std::vector<float>{0, 0, -1, 0, 0, 1}));
    }
}

TEST(StlReader, FacetsWithoutAUsableNormalDoNotDecideTheWinding)
{
    testsupport::TempDir dir;
    const StlFacet unknown{{0, 0, 0}, {{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}}};
    const auto file = dir.write("part.stl", binaryStl({unknown, kUpFacet}));
    const ReadResult read = importFile(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.vertices, (std::vector<float>{0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(read.normals, (std::vector<float>{0, 0, 0, 0, 0, 1}));
}

TEST(StlReader, TextIsReadWithoutCaseAndWithAnyBlanksBetweenNumbers)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<float> vertices;
    };
    const std::vector<Case> cases = {
        {"capitals and exponents", "SOLID A\r\nFACET NORMAL 0 0 1\r\nOUTER LOOP\r\nVERTEX 1E2 0 0\r\nVERTEX 101 0 0\r\n"
                                   "VERTEX 1e2 1 0\r\nENDLOOP\r\nENDFACET\r\nENDSOLID\r\n",
         {100, 0, 0, 101, 0, 0, 100, 1, 0}},
        {"tabs", "solid\n\tfacet normal\t0\t0\t1\n\t\touter loop\n\t\t\tvertex\t0\t0\t0\n\t\t\tvertex\t+2.5\t0\t0\n"
                 "\t\t\tvertex\t0\t1.5e+1\t0\n\t\tendloop\n\tendfacet\nendsolid\n",
         {0, 0, 0, 2.5f, 0, 0, 0, 15, 0}},
        {"line breaks inside a point", "facet normal 0\n0\n1 outer loop vertex 0\r\n0\r\n0 vertex 1\n0\n0 vertex 0\n1\n0\n"
                                       "endloop endfacet\n",
         {0, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = importFile(dir.write("part.stl", c.text));
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.vertices, c.vertices);
        EXPECT_EQ(read.normals, (std::vector<float>{0, 0, 1}));
    }
}

TEST(StlReader, BinaryOrTextIsDecidedByTheExactLength)
{
    testsupport::TempDir dir;
    const std::string empty = binaryStl({});
    ASSERT_EQ(empty.size(), 84u);
    ReadResult read = importFile(dir.write("empty.stl", empty));
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.vertices.empty());

    // One byte more and it is text without any "normal": an empty read.
    read = importFile(dir.write("longer.stl", binaryStl({kUpFacet}) + "x"));
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.vertices.empty());
}

TEST(StlReader, TextCutOffInsideAFacetFailsAndKeepsTheFacetsBefore)
{
    testsupport::TempDir dir;
    const std::string text = "facet normal 0 0 1 vertex 0 0 0 vertex 1 0 0 vertex 0 1 0\n"
                             "facet normal 0 0 1 vertex 0 0 0 vertex 1 0 0 vertex 0 1";
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    EXPECT_FALSE(exchange.Import(dir.write("cut.stl", text).string(), 0, triangles.get()));
    EXPECT_EQ(triangles->GetTriangleCount(), 1u);
}

TEST(StlReader, MissingFileFails)
{
    testsupport::TempDir dir;
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    EXPECT_FALSE(exchange.Import((dir / "none.stl").string(), 0, triangles.get()));
}

TEST(StlReader, CancelEmptiesTheContainerAndSucceeds)
{
    std::vector<StlFacet> facets(10, kUpFacet);
    const std::string bytes = binaryStl(facets);
    modelgate::OperationControl control;
    control.setProgressObserver([&](int progress) {
        if (progress >= 84 + 50 * 4) {
            control.cancel();
        }
    });
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    EXPECT_TRUE(modelgate::ReadBinaryStl(bytes, *triangles, control));
    EXPECT_EQ(triangles->GetVertexCount(), 0u);
    EXPECT_EQ(triangles->GetVertices(), nullptr);
    EXPECT_EQ(control.total(), static_cast<int>(bytes.size()));
}

TEST(StlReader, LargeBinaryFileKeepsEveryFacetInOrder)
{
    constexpr int kFacets = 45'001;  // more than the reader takes in one piece
    std::vector<StlFacet> facets;
    for (int i = 0; i < kFacets; ++i) {
        const float x = static_cast<float>(i);
        facets.push_back({{0, 0, x}, {{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}}});
    }
    testsupport::TempDir dir;
    const ReadResult read = importFile(dir.write("large.stl", binaryStl(facets)));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.vertices.size(), 9u * kFacets);
    for (int i = 0; i < kFacets; ++i) {
        ASSERT_EQ(read.vertices[9 * i], static_cast<float>(i)) << "facet " << i;
        ASSERT_EQ(read.vertices[9 * i + 3], static_cast<float>(i + 1)) << "facet " << i;
        ASSERT_EQ(read.normals[3 * i + 2], static_cast<float>(i)) << "facet " << i;
    }
}

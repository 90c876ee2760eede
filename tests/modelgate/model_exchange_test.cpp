/*
 * Checks how the exchange picks a reader from a path. The format comes from the text after the
 * last point, with case ignored, and only that format's reader is tried. Box files must import as
 * 12 triangles. A file whose contents don't match its extension must fail. An unknown extension
 * must fail and leave earlier container contents as they were. A fresh exchange reports zero
 * progress and zero total.
 */
#include "modelgate/model_exchange.h"
#include "modelgate/model_format.h"
#include "modelgate/triangles_handle.h"
#include "occt_models.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modelgate::FormatOfPath;
using modelgate::ModelFormat;

TEST(ModelExchange, FormatIsTheTextAfterTheLastPointWithoutCase)
{
    // A name with no point is taken whole, so "stl" is Stl. "e." leaves empty text and
    // "dir.v2/file" leaves "v2/file", so both are Unknown, as is "bak".
    const std::vector<std::pair<std::string, ModelFormat>> cases = {
        {"a.STEP", ModelFormat::Step},       {"b.Stp", ModelFormat::Step},       {"c.IGS", ModelFormat::Iges},
        {"/parts/d.iges", ModelFormat::Iges}, {"e.StL", ModelFormat::Stl},        {"d.obj", ModelFormat::Unknown},
        {"e.", ModelFormat::Unknown},         {"dir.v2/file", ModelFormat::Unknown}, {"stl", ModelFormat::Stl},
        {"part.stl.bak", ModelFormat::Unknown},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(FormatOfPath(path), format) << path;
    }
}

TEST(ModelExchange, ImportChoosesTheReaderByExtension)
{
    testsupport::TempDir dir;
    const TopoDS_Shape box = modelgate::test::makeBox(10, 20, 30);
    ASSERT_TRUE(modelgate::test::writeStep(box, dir / "a.STEP"));
    ASSERT_TRUE(modelgate::test::writeStep(box, dir / "b.Stp"));
    ASSERT_TRUE(modelgate::test::writeIges(box, dir / "c.IGS"));
    // STEP content under an IGES name: the IGES reader is chosen by extension alone and must
    // reject it.
    ASSERT_TRUE(modelgate::test::writeStep(box, dir / "step-named.igs"));
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.STEP", true}, {"b.Stp", true}, {"c.IGS", true}, {"step-named.igs", false}};
    for (const auto& [name, readable] : cases) {
        SCOPED_TRACE(name);
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        EXPECT_EQ(exchange.Import((dir / name).string(), 0.1f, triangles.get()), readable);
        if (readable) {
            EXPECT_EQ(triangles->GetTriangleCount(), 12u);
            // The total of 6 is one step per box face.
            EXPECT_EQ(exchange.GetTotal(), 6);
        }
    }
}

TEST(ModelExchange, UnknownExtensionLeavesTheContainerUntouched)
{
    testsupport::TempDir dir;
    for (const std::string name : {"d.obj", "e.", "dir.v2/file"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(dir / "dir.v2");
        // The body is STL text, so only the extension decides the refusal.
        const auto file = dir.write(name, "solid x facet normal 0 0 1 vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 end");
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9}, n[3] = {0, 0, 1};
        triangles->AddTriangle(a, b, c);
        triangles->AddNormal(n);
        modelgate::CModelExchange exchange;
        EXPECT_FALSE(exchange.Import(file.string(), 0.1f, triangles.get()));
        ASSERT_EQ(triangles->GetVertexCount(), 3u);
        // The triangle added before the failed import must survive vertex for vertex.
        EXPECT_EQ(std::vector<float>(triangles->GetVertices(), triangles->GetVertices() + 9),
                  (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST(ModelExchange, NewExchangeReportsNoProgress)
{
    modelgate::CModelExchange exchange;
    EXPECT_EQ(exchange.GetProgress(), 0);
    EXPECT_EQ(exchange.GetTotal(), 0);
}

/*
 * Tests the kernel-based STEP and IGES readers and the face-group mesher against shapes the tests
 * build themselves. Each test writes a model, reads it through the in-process readers or the
 * exchange, then checks the triangles that land in the container: their count, the box plane each
 * lies on, whether they face outward, and where instances end up. An OperationControl ties the
 * test to a read. Its progress observer is called as faces are meshed, and tests cancel or pause
 * from inside the observer or from another thread. Helpers turn the flat vertex array into
 * triangles and capture each face's kernel triangulation for exact comparison.
 */
#include "modelgate/model_exchange.h"
#include "modelgate/occt_mesh.h"
#include "modelgate/occt_mesh_groups.h"
#include "modelgate/occt_reader.h"
#include "modelgate/triangles_handle.h"
#include "occt_models.h"
#include "stl_facets.h"
#include "support/temp_dir.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using modelgate::MeshOptions;
using modelgate::OperationControl;
using modelgate::test::Point;

namespace {

enum class Format { Step, Iges };

struct Model {
    Format format;
    bool parallel;
    const char* name;
};

// Every test over kReaders runs each format both face by face and with parallel meshing.
const std::vector<Model> kReaders = {
    {Format::Step, false, "STEP, face by face"},
    {Format::Step, true, "STEP, parallel"},
    {Format::Iges, false, "IGES, face by face"},
    {Format::Iges, true, "IGES, parallel"},
};

// Files are named by format only, so a later model of the same format in the same folder
// overwrites the earlier file.
std::filesystem::path writeModel(const testsupport::TempDir& dir, const TopoDS_Shape& shape, Format format)
{
    const auto file = dir / (format == Format::Step ? "model.step" : "model.iges");
    const bool written = format == Format::Step ? modelgate::test::writeStep(shape, file)
                                                : modelgate::test::writeIges(shape, file);
    // A non-fatal check, because gtest's fatal assertions need a void function. The caller still
    // gets the path.
    EXPECT_TRUE(written);
    return file;
}

bool readModel(Format format, const std::filesystem::path& file, double deflection, QLTriangles& out,
               OperationControl& control, bool parallel)
{
    MeshOptions options;
    options.parallel = parallel;
    // The read fills the notes but they are dropped here; only the boolean result reaches the
    // test.
    modelgate::KernelReadNotes notes;
    return format == Format::Step
               ? modelgate::readStepInProcess(file.string(), deflection, out, control, options, notes)
               : modelgate::readIgesInProcess(file.string(), deflection, out, control, options, notes);
}

// Reads the vertices as nine floats per triangle: three points of x, y, z in order. The count
// comes from GetTriangleCount, so the array must hold at least that many triangles.
std::vector<std::array<Point, 3>> trianglesOf(QLTriangles& triangles)
{
    std::vector<std::array<Point, 3>> result(triangles.GetTriangleCount());
    const float* v = triangles.GetVertices();
    for (auto& triangle : result) {
        for (auto& point : triangle) {
            point = {v[0], v[1], v[2]};
            v += 3;
        }
    }
    return result;
}

// Which of the box's six planes (x = 0, x = dx, ...) all three points lie on; -1 for none.
int boxPlaneOf(const std::array<Point, 3>& triangle, const Point& size)
{
    // Returns 2 × axis, plus one for the far plane. Three points all at y = 20 of a 10 × 20 × 30
    // box give 2 × 1 + 1 = 3. The near level is tried first, so a zero size yields the near index.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float level : {0.0f, size[axis]}) {
            bool onPlane = true;
            for (const Point& p : triangle) {
                // A point within 1e-4 of the level still counts as on the plane, so rounding in
                // the coordinates doesn't break the match.
                onPlane = onPlane && std::abs(p[axis] - level) < 1e-4f;
            }
            if (onPlane) {
                return 2 * axis + (level > 0 ? 1 : 0);
            }
        }
    }
    return -1;
}

std::vector<TopoDS_Shape> readShapes(const std::filesystem::path& file)
{
    std::vector<TopoDS_Shape> shapes;
    STEPControl_Reader reader;
    // A file the reader can't open gives an empty vector rather than an error.
    if (reader.ReadFile(file.string().c_str()) == IFSelect_RetDone) {
        reader.TransferRoots();
        // The reader numbers its shapes from 1.
        for (int i = 1; i <= reader.NbShapes(); ++i) {
            shapes.push_back(reader.Shape(i));
        }
    }
    return shapes;
}

// Every face's triangulation in explorer order: its nodes, then its triangles' node numbers.
std::vector<std::vector<double>> faceMeshes(const std::vector<TopoDS_Shape>& shapes)
{
    std::vector<std::vector<double>> meshes;
    for (const TopoDS_Shape& shape : shapes) {
        for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
            TopLoc_Location location;
            // The location is fetched but not applied, so nodes stay as stored. That is enough to
            // compare two meshings of the same shapes.
            const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
            std::vector<double>& values = meshes.emplace_back();
            // A face with no triangulation leaves its entry empty, so a face meshed on only one
            // side shows up as a mismatch.
            for (int i = 1; !mesh.IsNull() && i <= mesh->NbNodes(); ++i) {
                const gp_Pnt node = mesh->Node(i);
                values.insert(values.end(), {node.X(), node.Y(), node.Z()});
            }
            for (int t = 1; !mesh.IsNull() && t <= mesh->NbTriangles(); ++t) {
                int a = 0;
                int b = 0;
                int c = 0;
                mesh->Triangle(t).Get(a, b, c);
                // Node numbers go in as doubles after the coordinates, so one vector per face
                // holds both.
                values.insert(values.end(), {double(a), double(b), double(c)});
            }
        }
    }
    return meshes;
}

}  // namespace

TEST(OcctReader, PartsMeshedApartGetTheTrianglesOfTheWholeModelOnAnyCoreCount)
{
    testsupport::TempDir dir;
    const auto file = writeModel(dir, modelgate::test::makeMixedAssembly(), Format::Step);
    constexpr double kDeflection = 0.05;
    struct Source {
        const char* name;
        std::function<std::vector<TopoDS_Shape>()> shapes;  // a fresh copy at every call
        std::vector<int> facesPerGroup;
    };
    const Source sources[] = {
        // Glued boxes stay together, and so do the instances of one block; the cylinder and
        // the loose face go alone.
        {"as made", [] { return std::vector<TopoDS_Shape>{modelgate::test::makeMixedAssembly()}; }, {12, 12, 3, 1}},
        // The file holds the block twice over.
        {"read from STEP", [&] { return readShapes(file); }, {12, 6, 6, 3, 1}},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        std::vector<int> facesPerGroup;
        for (const modelgate::MeshGroup& group : modelgate::independentGroups(source.shapes())) {
            facesPerGroup.push_back(group.faces);
        }
        EXPECT_EQ(facesPerGroup, source.facesPerGroup);

        // The reference is each whole shape meshed by the kernel's own mesher at the same
        // deflection. The group mesher must then produce exactly the same face triangulations, on
        // one core and on all.
        const std::vector<TopoDS_Shape> whole = source.shapes();
        ASSERT_FALSE(whole.empty());
        IMeshTools_Parameters parameters;
        parameters.Deflection = kDeflection;
        for (const TopoDS_Shape& shape : whole) {
            // The mesher does its work in the constructor and leaves the triangulations on the
            // faces, so the object is kept only for that effect.
            BRepMesh_IncrementalMesh mesher(shape, parameters);
        }
        const auto expected = faceMeshes(whole);
        for (const bool parallel : {false, true}) {
            SCOPED_TRACE(parallel ? "all cores" : "one core");
            // Fresh shapes on each pass, so triangulations left by the reference or the previous
            // pass can't be read back as this pass's result.
            const std::vector<TopoDS_Shape> shapes = source.shapes();
            MeshOptions options;
            options.parallel = parallel;
            OperationControl control;
            modelgate::KernelReadNotes notes;
            modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
            ASSERT_TRUE(modelgate::meshShapes(shapes, kDeflection, *triangles, control, options, notes));
            EXPECT_EQ(control.progress(), control.total());
            EXPECT_EQ(notes.unmeshedFaces, 0);
            EXPECT_GT(triangles->GetTriangleCount(), 50u);
            // Compares the triangulations stored on the faces, node for node and index for index,
            // not what went into the container.
            EXPECT_TRUE(faceMeshes(shapes) == expected);
        }
    }
}

TEST(OcctReader, BoxGivesSixFacesOfTwoTrianglesWithProgressPerFace)
{
    testsupport::TempDir dir;
    for (const Model& model : kReaders) {
        SCOPED_TRACE(model.name);
        const auto file = writeModel(dir, modelgate::test::makeBox(10, 20, 30), model.format);
        OperationControl control;
        std::vector<int> seen;
        control.setProgressObserver([&](int progress) { seen.push_back(progress); });
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        ASSERT_TRUE(readModel(model.format, file, 0.1, *triangles, control, model.parallel));

        EXPECT_EQ(control.total(), 6);
        EXPECT_EQ(control.progress(), 6);
        // Face by face, the observer sees 0 before the first face, then each count up to 6. The
        // parallel order isn't checked.
        if (!model.parallel) {
            EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        }
        ASSERT_EQ(triangles->GetTriangleCount(), 12u);
        std::vector<int> perPlane(6, 0);
        // Every triangle must lie on one of the six planes, and each plane must get exactly two:
        // the halves of its rectangular face.
        for (const auto& triangle : trianglesOf(*triangles)) {
            const int plane = boxPlaneOf(triangle, {10, 20, 30});
            ASSERT_GE(plane, 0);
            ++perPlane[plane];
        }
        EXPECT_EQ(perPlane, (std::vector<int>(6, 2)));
    }
}

TEST(OcctReader, ExportedSolidsHaveEveryFacetOutwardByTheRightHandRule)
{
    struct Solid {
        const char* name;
        TopoDS_Shape shape;
        Point centre;
    };
    const std::vector<Solid> solids = {
        {"box", modelgate::test::makeBox(10, 20, 30), {5, 10, 15}},
        {"cylinder", modelgate::test::makeCylinder(5, 10), {0, 0, 5}},
    };
    testsupport::TempDir dir;
    for (const Solid& solid : solids) {
        for (const Format format : {Format::Step, Format::Iges}) {
            SCOPED_TRACE(std::string(solid.name) + (format == Format::Step ? " STEP" : " IGES"));
            const auto file = writeModel(dir, solid.shape, format);
            modelgate::CModelExchange exchange;
            modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
            ASSERT_TRUE(exchange.Import(file.string(), 0.1f, triangles.get()));
            ASSERT_TRUE(exchange.Export((dir / "part.stl").string(), triangles.get(), true));
            const auto facets = modelgate::test::facetsOfBinaryStl(dir.read("part.stl"));
            // More than ten facets, so the check can't pass on a near-empty export.
            ASSERT_GT(facets.size(), 10u);
            int inward = 0;
            for (const auto& facet : facets) {
                // The winding normal follows vertex order by the right-hand rule. It must point
                // away from the solid's centre and agree with the normal stored in the facet.
                const Point winding = modelgate::test::windingNormal(facet);
                Point centroid{};
                for (int axis = 0; axis < 3; ++axis) {
                    // The centroid is taken relative to the centre, so a positive dot means
                    // outward. This holds because both solids are convex and the centre lies
                    // inside.
                    centroid[axis] = (facet.vertices[0][axis] + facet.vertices[1][axis] + facet.vertices[2][axis]) / 3
                                     - solid.centre[axis];
                }
                // A zero dot also counts as inward, so degenerate facets or normals fail.
                if (modelgate::test::dot(winding, centroid) <= 0 || modelgate::test::dot(winding, facet.normal) <= 0) {
                    ++inward;
                }
            }
            EXPECT_EQ(inward, 0) << "of " << facets.size() << " facets";
        }
    }
}

TEST(OcctReader, MovedInstanceIsMeshedWhereItIsPlaced)
{
    testsupport::TempDir dir;
    // A 10-unit box and a copy moved 100 along x: 24 triangles, half of them between x = 100 and x
    // = 110.
    const auto file = writeModel(dir, modelgate::test::makeBoxAndMovedInstance(10, 100), Format::Step);
    for (const bool parallel : {false, true}) {
        OperationControl control;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        ASSERT_TRUE(readModel(Format::Step, file, 0.1, *triangles, control, parallel));
        ASSERT_EQ(triangles->GetTriangleCount(), 24u);
        int moved = 0;
        for (const auto& triangle : trianglesOf(*triangles)) {
            // The first vertex decides which copy a triangle belongs to. All three points must
            // then lie in that copy's x range, 0 to 10 or 100 to 110, within 1e-3.
            const bool inMoved = triangle[0][0] >= 100 - 1e-3f;
            moved += inMoved ? 1 : 0;
            for (const Point& p : triangle) {
                EXPECT_TRUE(inMoved ? p[0] >= 100 - 1e-3f && p[0] <= 110 + 1e-3f : p[0] >= -1e-3f && p[0] <= 10 + 1e-3f);
            }
        }
        EXPECT_EQ(moved, 12);
        float box[6];
        triangles->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
        EXPECT_FLOAT_EQ(box[0], 110);
        EXPECT_FLOAT_EQ(box[1], 0);
    }
}

TEST(OcctReader, CancelWhileTheFacesAreMeshedEmptiesTheContainer)
{
    testsupport::TempDir dir;
    const auto file = writeModel(dir, modelgate::test::makeTenFaces(), Format::Step);
    OperationControl control;
    // Ten faces give a total of 10. The observer cancels once progress reaches 5.
    control.setProgressObserver([&](int face) {
        if (face == 5) {
            control.cancel();
        }
    });
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    // A cancelled read still returns true. Cancellation shows as an emptied container, not as a
    // failure.
    ASSERT_TRUE(readModel(Format::Step, file, 0.1, *triangles, control, false));
    EXPECT_EQ(control.total(), 10);
    // Only a lower bound is checked: the test doesn't pin how far the read gets after the cancel.
    EXPECT_GE(control.progress(), 5);
    EXPECT_EQ(triangles->GetVertexCount(), 0u);
    // An emptied container has no vertex array at all, not just a zero count.
    EXPECT_EQ(triangles->GetVertices(), nullptr);
}

TEST(OcctReader, PauseHoldsTheReadUntilResumeOrCancelFromAnotherThread)
{
    testsupport::TempDir dir;
    const auto file = writeModel(dir, modelgate::test::makeBox(10, 20, 30), Format::Step);
    for (const bool parallel : {false, true}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(parallel ? "parallel" : "face by face") + (cancel ? ", cancelled" : ", resumed"));
            // Face by face the read is held at progress 3; in parallel at the report of 1.
            const int pauseAt = parallel ? 1 : 3;
            OperationControl control;
            std::promise<void> reached;
            std::promise<void> pausedPromise;
            // The two promises form a handshake. The observer signals reached, then blocks on
            // paused until the test has called pause, so the pause is set before the read moves
            // on.
            std::shared_future<void> paused = pausedPromise.get_future().share();
            control.setProgressObserver([&](int face) {
                if (face == pauseAt) {
                    reached.set_value();
                    paused.wait();
                }
            });
            modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
            auto read = std::async(std::launch::async,
                                   [&] { return readModel(Format::Step, file, 0.1, *triangles, control, parallel); });
            reached.get_future().wait();
            control.pause();
            pausedPromise.set_value();

            // No result after 150 ms shows the read is held. Progress must then stay the same for
            // another 50 ms.
            EXPECT_EQ(read.wait_for(150ms), std::future_status::timeout);
            const int heldAt = control.progress();
            std::this_thread::sleep_for(50ms);
            EXPECT_EQ(control.progress(), heldAt);
            if (!parallel) {
                // Face by face, no further face may be counted once paused, so progress stays at
                // exactly pauseAt.
                EXPECT_EQ(heldAt, pauseAt);
            }
            if (cancel) {
                control.cancel();
            } else {
                control.resume();
            }
            // Cancel and resume both return true; only the container tells them apart: empty after
            // cancel, all 12 triangles after resume.
            ASSERT_TRUE(read.get());
            EXPECT_EQ(triangles->GetTriangleCount(), cancel ? 0u : 12u);
        }
    }
}

TEST(OcctReader, DamagedFilesFailWithoutThrowing)
{
    testsupport::TempDir dir;
    for (const Format format : {Format::Step, Format::Iges}) {
        const auto file = writeModel(dir, modelgate::test::makeCylinder(5, 10), format);
        const std::string whole = dir.read(file.filename().string());
        std::vector<std::string> damaged;
        // Each part p keeps the first (p − 1)/p of the file: half, two thirds, four fifths and
        // seven eighths.
        for (const std::size_t part : {2u, 3u, 5u, 8u}) {
            damaged.push_back(whole.substr(0, whole.size() * (part - 1) / part));
        }
        std::string scrambled = whole;
        // From a third of the way in, every seventh byte is overwritten with a character chosen by
        // its position.
        for (std::size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) {
            scrambled[i] = static_cast<char>("0(,.;'#E"[i % 8]);
        }
        damaged.push_back(scrambled);
        damaged.push_back("");
        for (std::size_t i = 0; i < damaged.size(); ++i) {
            SCOPED_TRACE(std::string(format == Format::Step ? "STEP" : "IGES") + " variant " + std::to_string(i));
            // One name per format is reused, so each variant overwrites the previous one.
            const auto bad = dir.write(format == Format::Step ? "bad.stp" : "bad.igs", damaged[i]);
            modelgate::CModelExchange exchange;
            modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
            // Starting at true means a thrown exception also fails the half-cut check below.
            bool result = true;
            EXPECT_NO_THROW(result = exchange.Import(bad.string(), 0.1f, triangles.get()));
            // Only the half-cut file must be refused; the other variants need only not throw.
            if (i == 0) {
                EXPECT_FALSE(result);  // cut in half
            }
        }
    }
}

TEST(OcctReader, UnusableDeflectionIsRefused)
{
    testsupport::TempDir dir;
    const auto file = writeModel(dir, modelgate::test::makeBox(1, 1, 1), Format::Step);
    // Zero, negative and NaN deflections must all fail and leave the container empty. NaN matters
    // because every comparison with it is false.
    for (const double deflection : {0.0, -1.0, std::nan("")}) {
        OperationControl control;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        EXPECT_FALSE(readModel(Format::Step, file, deflection, *triangles, control, false));
        EXPECT_EQ(triangles->GetVertexCount(), 0u);
    }
}

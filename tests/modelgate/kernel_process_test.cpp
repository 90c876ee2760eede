#include "modelgate/import_notes.h"
#include "modelgate/model_exchange.h"
#include "modelgate/triangles_handle.h"
#include "occt_models.h"
#include "support/hang_bound.h"
#include "support/temp_dir.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// A cylinder beside a box: several faces, curved and flat, in one STEP file.
TopoDS_Shape cylinderAndBox()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, modelgate::test::makeCylinder(5, 10));
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(20, 0, 0));
    builder.Add(compound, modelgate::test::makeBox(4, 6, 8).Moved(TopLoc_Location(shift)));
    return compound;
}

unsigned importedTriangles(const std::string& path, modelgate::ImportNotes* notes = nullptr, bool* ok = nullptr)
{
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    const bool read = exchange.Import(path, 0.1f, triangles.get());
    if (notes != nullptr) {
        *notes = modelgate::LastImportNotes(exchange);
    }
    if (ok != nullptr) {
        *ok = read;
    }
    return triangles->GetTriangleCount();
}

// Undirected edges of a triangle list with how many triangles use each.
std::map<std::array<float, 6>, int> edgeUses(QLTriangles& triangles)
{
    std::map<std::array<float, 6>, int> uses;
    const float* v = triangles.GetVertices();
    for (unsigned t = 0; t < triangles.GetTriangleCount(); ++t, v += 9) {
        for (int e = 0; e < 3; ++e) {
            const float* a = v + 3 * e;
            const float* b = v + 3 * ((e + 1) % 3);
            std::array<float, 6> key{a[0], a[1], a[2], b[0], b[1], b[2]};
            if (std::lexicographical_compare(b, b + 3, a, a + 3)) {
                key = {b[0], b[1], b[2], a[0], a[1], a[2]};
            }
            ++uses[key];
        }
    }
    return uses;
}

// What the kernel's own reader makes of a file: the fails its load reported, and the faces
// and triangles of what it transfers, meshed as the importer meshes.
struct KernelReading {
    std::vector<std::string> loadFails;
    int faces = 0;
    int triangles = 0;
};

KernelReading readWithKernel(const std::filesystem::path& file, bool step, float deflection)
{
    STEPControl_Reader stepReader;
    IGESControl_Controller::Init();
    IGESControl_Reader igesReader;
    XSControl_Reader& reader = step ? static_cast<XSControl_Reader&>(stepReader) : igesReader;
    KernelReading reading;
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) {
        return reading;
    }
    Interface_CheckIterator checks = reader.WS()->ModelCheckList();
    for (checks.Start(); checks.More(); checks.Next()) {
        for (int i = 1; i <= checks.Value()->NbFails(); ++i) {
            reading.loadFails.emplace_back(checks.Value()->CFail(i));
        }
    }
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    BRepMesh_IncrementalMesh mesher(shape, deflection);
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        ++reading.faces;
        TopLoc_Location location;
        const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
        reading.triangles += mesh.IsNull() ? 0 : mesh->NbTriangles();
    }
    return reading;
}

// The parameter line of an IGES entity rewritten in its 64 columns, the rest of the line kept.
std::string withIgesParameters(const std::string& text, const std::string& entityStart, const std::string& parameters)
{
    std::string result = text;
    const std::size_t at = result.find("\n" + entityStart) + 1;
    if (at == 0) {
        return {};
    }
    constexpr std::size_t kParameterColumns = 64;
    result.replace(at, kParameterColumns, parameters + std::string(kParameterColumns - parameters.size(), ' '));
    return result;
}

}  // namespace

// A load message that does not stop the transfer leaves the model as the kernel reads it:
// every face comes in, with no note.
TEST(KernelProcess, FilesWithLoadMessagesThatTransferWholeComeInFaceForFace)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(10, 20, 30), dir / "box.step"));
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeCylinder(5, 10), dir / "cylinder.step"));
    ASSERT_TRUE(modelgate::test::writeIges(modelgate::test::makeBox(10, 20, 30), dir / "box.igs"));
    const std::string stepBox = dir.read("box.step");
    const std::string stepCylinder = dir.read("cylinder.step");
    const std::string igesBox = dir.read("box.igs");
    // The product's list of contexts holds a number instead of a reference.
    std::string productContext = stepBox;
    const std::size_t contexts = productContext.find("(#", productContext.find("PRODUCT("));
    productContext.erase(contexts + 1, 1);
    // The protocol's context is a text instead of a reference.
    std::string protocolContext = stepBox;
    const std::size_t context = protocolContext.find(",#", protocolContext.find("APPLICATION_PROTOCOL_DEFINITION("));
    protocolContext.replace(context + 1, protocolContext.find(')', context) - context - 1, "'context'");
    // The seam's two curves on the surface are one curve twice.
    std::string seamTwice = stepCylinder;
    const std::size_t curves = seamTwice.find('(', seamTwice.find("SEAM_CURVE(") + std::strlen("SEAM_CURVE("));
    const std::size_t comma = seamTwice.find(',', curves);
    seamTwice.replace(comma + 1, seamTwice.find(')', comma) - comma - 1, seamTwice.substr(curves + 1, comma - curves - 1));
    struct Case {
        const char* name;
        bool step;
        std::string text;
        const char* loadFail;  // a part of the message the load gives
        int faces;
    };
    const Case cases[] = {
        {"product's context a number", true, productContext, "not an Entity", 6},
        {"protocol's context a text", true, protocolContext, "not an Entity", 6},
        {"seam with one curve twice", true, seamTwice, "Seam Curve with twice the same geom", 3},
        {"solid's orientation flag 2", false, withIgesParameters(igesBox, "186,", "186,3,2,0;"), "Orientation Flag", 6},
        {"plane's direction a number", false, withIgesParameters(igesBox, "190,", "190,9,11,13.;"),
         "Direction entity was expected", 6},
    };
    constexpr float kDeflection = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.write(c.step ? "loaded.step" : "loaded.igs", c.text);
        const KernelReading kernel = readWithKernel(file, c.step, kDeflection);
        ASSERT_FALSE(kernel.loadFails.empty());
        EXPECT_NE(kernel.loadFails.front().find(c.loadFail), std::string::npos) << kernel.loadFails.front();
        ASSERT_EQ(kernel.faces, c.faces);

        modelgate::ImportNotes notes;
        bool ok = false;
        EXPECT_EQ(importedTriangles(file.string(), &notes, &ok), static_cast<unsigned>(kernel.triangles));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(modelgate::isPartial(notes));
        EXPECT_FALSE(notes.kernelFault);
    }
}

TEST(KernelProcess, DamagedStepFilesEndInAFailureOrAWholeModelNeverACrash)
{
    testsupport::TempDir dir;
    const auto original = dir / "part.step";
    ASSERT_TRUE(modelgate::test::writeStep(cylinderAndBox(), original));
    const std::string whole = dir.read("part.step");
    const unsigned wholeTriangles = importedTriangles(original.string());
    ASSERT_GT(wholeTriangles, 0u);

    struct Damage {
        std::string name;
        std::string bytes;
    };
    std::vector<Damage> damaged;
    // Bytes changed anywhere (mostly to what no STEP file holds), and digits changed to other
    // digits: the file still parses, with references and numbers pointing elsewhere.
    std::vector<std::size_t> digits;
    for (std::size_t i = whole.find("DATA;"); i < whole.size(); ++i) {
        if (whole[i] >= '0' && whole[i] <= '9') {
            digits.push_back(i);
        }
    }
    for (const bool digitsOnly : {false, true}) {
        for (const int flips : {1, 16, 256}) {
            for (const std::uint32_t seed : {1u, 2u, 3u}) {
                std::string bytes = whole;
                std::uint32_t state = seed;
                for (int i = 0; i < flips; ++i) {
                    state = state * 1664525u + 1013904223u;
                    const std::size_t at = digitsOnly ? digits[(state >> 8) % digits.size()] : (state >> 8) % bytes.size();
                    state = state * 1664525u + 1013904223u;
                    bytes[at] = digitsOnly ? static_cast<char>('0' + (state >> 24) % 10) : static_cast<char>(state >> 24);
                }
                damaged.push_back({std::to_string(flips) + (digitsOnly ? " digits" : " bytes") + " changed, seed "
                                       + std::to_string(seed),
                                   bytes});
            }
        }
    }
    for (int tenth = 1; tenth <= 10; ++tenth) {
        const double fraction = tenth < 10 ? tenth / 10.0 : 0.999;
        damaged.push_back({"cut at " + std::to_string(fraction),
                           whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * fraction))});
    }

    enum Outcome { kFailed = 10, kWhole = 11, kPartSaysSo = 12, kPartSilent = 13 };
    for (const Damage& damage : damaged) {
        SCOPED_TRACE(damage.name);
        const auto file = dir.write("damaged.step", damage.bytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            modelgate::ImportNotes notes;
            bool ok = false;
            const unsigned triangles = importedTriangles(file.string(), &notes, &ok);
            int outcome = kPartSilent;
            if (!ok && triangles == 0) {
                outcome = kFailed;
            } else if (ok && triangles == wholeTriangles && !modelgate::isPartial(notes)) {
                outcome = kWhole;
            } else if (ok && modelgate::isPartial(notes)) {
                outcome = kPartSaysSo;
            }
            ::_exit(outcome);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_NE(WEXITSTATUS(status), kPartSilent);
        EXPECT_GE(WEXITSTATUS(status), kFailed);
    }
}

TEST(KernelProcess, StepWhoseShellLostAFaceSaysSo)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(10, 20, 30), dir / "box.step"));
    std::string text = dir.read("box.step");
    // Drop the shell's first face: the face stays in the file but no longer in the part.
    const std::size_t shell = text.find("CLOSED_SHELL('',(");
    ASSERT_NE(shell, std::string::npos);
    const std::size_t first = shell + std::string("CLOSED_SHELL('',(").size();
    text.erase(first, text.find(',', first) + 1 - first);
    const auto file = dir.write("open.step", text);

    modelgate::ImportNotes notes;
    bool ok = false;
    EXPECT_EQ(importedTriangles(file.string(), &notes, &ok), 10u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(notes.unreadFaces, 1);
    EXPECT_TRUE(modelgate::isPartial(notes));

    EXPECT_EQ(importedTriangles((dir / "box.step").string(), &notes, &ok), 12u);
    EXPECT_FALSE(modelgate::isPartial(notes));
}

TEST(KernelProcess, OneCoreAndAllCoresGiveTheSameWatertightMesh)
{
    testsupport::TempDir dir;
    const auto file = dir / "part.step";
    ASSERT_TRUE(modelgate::test::writeStep(cylinderAndBox(), file));
    std::vector<std::vector<float>> meshes;
    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "all cores" : "one core");
        modelgate::MeshOptions options;
        options.parallel = parallel;
        modelgate::CModelExchange exchange(options);
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        ASSERT_TRUE(exchange.Import(file.string(), 0.05f, triangles.get()));
        ASSERT_GT(triangles->GetTriangleCount(), 100u);
        int open = 0;
        for (const auto& [edge, uses] : edgeUses(*triangles)) {
            open += uses == 2 ? 0 : 1;
        }
        EXPECT_EQ(open, 0);
        meshes.emplace_back(triangles->GetVertices(), triangles->GetVertices() + 9 * triangles->GetTriangleCount());
    }
    EXPECT_EQ(meshes[0], meshes[1]);
}

// A cancel ends the kernel process inside a face that meshes for minutes. (How soon:
// bench_modelgate's BM_ImportCancel.)
TEST(KernelProcess, CancelInsideOneLongFaceEndsTheImportAndTheImporterWorksOn)
{
    testsupport::TempDir dir;
    const auto tube = dir / "helix.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeHelixTube(40), tube));
    const auto box = dir / "box.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(1, 2, 3), box));

    modelgate::CModelExchange exchange;
    for (const bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "cancelled while paused" : "cancelled while meshing");
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        auto import = std::async(std::launch::async, [&] { return exchange.Import(tube.string(), 0.0002f, triangles.get()); });
        // Meshing has begun once the faces are counted; give it time to be inside the face.
        const auto deadline = Clock::now() + 20s;
        while (exchange.GetTotal() == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(exchange.GetTotal(), 0);
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(import.wait_for(0ms), std::future_status::timeout) << "the face meshed too fast to test";
        if (pauseFirst) {
            exchange.Pause();
            std::this_thread::sleep_for(200ms);
        }
        exchange.Cancel();
        ASSERT_EQ(import.wait_for(testsupport::kHangBound), std::future_status::ready) << "the meshing went on";
        EXPECT_TRUE(import.get());
        EXPECT_EQ(triangles->GetVertexCount(), 0u);
    }
    modelgate::TrianglesHandle again = modelgate::makeTriangles();
    ASSERT_TRUE(exchange.Import(box.string(), 0.1f, again.get()));
    EXPECT_EQ(again->GetTriangleCount(), 12u);
}

TEST(KernelProcess, KernelThatDiesEndsTheImportAsAFailureAndTheImporterWorksOn)
{
    testsupport::TempDir dir;
    const auto tube = dir / "helix.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeHelixTube(40), tube));
    const auto box = dir / "box.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(1, 2, 3), box));

    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    auto import = std::async(std::launch::async, [&] { return exchange.Import(tube.string(), 0.0002f, triangles.get()); });
    const auto deadline = Clock::now() + 20s;
    while (exchange.GetTotal() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // The kernel process is the only child of this test: fault it as a damaged file would.
    pid_t kernel = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        if (children >> kernel) {
            break;
        }
    }
    ASSERT_GT(kernel, 0);
    ::kill(kernel, SIGSEGV);
    ASSERT_EQ(import.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(import.get());
    EXPECT_TRUE(modelgate::LastImportNotes(exchange).kernelFault);
    EXPECT_EQ(triangles->GetVertexCount(), 0u);

    ASSERT_TRUE(exchange.Import(box.string(), 0.1f, triangles.get()));
    EXPECT_EQ(triangles->GetTriangleCount(), 12u);
}

TEST(KernelProcess, WholeModelsComeInWithoutNotes)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
    };
    const Case cases[] = {
        {"box", modelgate::test::makeBox(10, 20, 30)},
        {"cylinder", modelgate::test::makeCylinder(5, 10)},
        {"cylinder and box", cylinderAndBox()},
        {"box placed twice", modelgate::test::makeBoxAndMovedInstance(10, 100)},
        {"ten loose faces", modelgate::test::makeTenFaces()},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        for (const bool step : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (step ? ", STEP" : ", IGES"));
            const auto file = dir / (step ? "model.step" : "model.igs");
            ASSERT_TRUE(step ? modelgate::test::writeStep(c.shape, file) : modelgate::test::writeIges(c.shape, file));
            modelgate::ImportNotes notes;
            bool ok = false;
            EXPECT_GT(importedTriangles(file.string(), &notes, &ok), 0u);
            EXPECT_TRUE(ok);
            EXPECT_EQ(notes.unreadFaces, 0);
            EXPECT_EQ(notes.unmeshedFaces, 0);
            EXPECT_FALSE(notes.kernelFault);
        }
    }
}

#include "modelgate/import_notes.h"
#include "modelgate/model_exchange.h"
#include "modelgate/triangles_handle.h"
#include "occt_models.h"
#include "support/temp_dir.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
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

}  // namespace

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

TEST(KernelProcess, CancelInsideOneLongFaceEndsWithinASecondAndTheImporterWorksOn)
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
        const auto cancelled = Clock::now();
        exchange.Cancel();
        ASSERT_EQ(import.wait_for(1s), std::future_status::ready);
        EXPECT_LT(Clock::now() - cancelled, 1s);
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

/*
 * Tests the importer against OpenCASCADE's own STEP and IGES readers on files the test writes and
 * then damages. Helpers build shape compounds, count edge uses of a triangle list, read a file
 * with the kernel's reader as the reference, and corrupt texts by seeded byte changes, line
 * removal or replacement. Damaged imports run in forked children, so a crash shows up as a signal
 * instead of ending the test run. Other tests cancel, pause or kill the kernel process mid-import
 * and then check that the same CModelExchange imports again.
 */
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
#include <numeric>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Cylinders each beside a box in a row: faces curved and flat, nine a pair, in one file.
constexpr int kFacesPerPair = 9;

// Each pair is a cylinder and, 20 further along x, a box, with pairs spaced 40 apart. Pair 2, for
// example, puts its cylinder at x 80 and its box at x 100. Three cylinder faces and six box faces
// make kFacesPerPair.
TopoDS_Shape cylindersBesideBoxes(int pairs)
{
    constexpr double kPairSpacing = 40;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int pair = 0; pair < pairs; ++pair) {
        const TopoDS_Shape cylinder = modelgate::test::makeCylinder(5, 10);
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(kPairSpacing * pair, 0, 0));
        // The first cylinder goes in without a location; each later one is moved 40 per pair.
        builder.Add(compound, pair == 0 ? cylinder : cylinder.Moved(TopLoc_Location(shift)));
        shift.SetTranslation(gp_Vec(kPairSpacing * pair + 20, 0, 0));
        builder.Add(compound, modelgate::test::makeBox(4, 6, 8).Moved(TopLoc_Location(shift)));
    }
    return compound;
}

TopoDS_Shape cylinderAndBox() { return cylindersBesideBoxes(1); }

constexpr float kImportDeflection = 0.1f;

// Imports at deflection 0.1 into a fresh triangle list and returns its count. When given, notes
// receives LastImportNotes of the same exchange and ok receives Import's result, so callers can
// judge the three together.
unsigned importedTriangles(const std::string& path, modelgate::ImportNotes* notes = nullptr, bool* ok = nullptr)
{
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    const bool read = exchange.Import(path, kImportDeflection, triangles.get());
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
    // A triangle is nine floats, x, y, z for each of its three corners, so v steps by 9.
    for (unsigned t = 0; t < triangles.GetTriangleCount(); ++t, v += 9) {
        for (int e = 0; e < 3; ++e) {
            const float* a = v + 3 * e;
            const float* b = v + 3 * ((e + 1) % 3);
            // Both ends' coordinates form the key, with the lexicographically smaller end first,
            // so an edge walked in either direction lands on one key. Ends must be bit-equal
            // floats to meet. In a watertight mesh every key counts 2.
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

// Builds both readers and uses one through the common XSControl_Reader. If ReadFile fails it
// returns an empty reading, with no fails and 0 faces. Otherwise it gathers every fail text of the
// model's check list, transfers all roots, meshes the one resulting shape at the given deflection,
// and counts faces and triangles.
KernelReading readWithKernel(const std::filesystem::path& file, bool step, float deflection)
{
    STEPControl_Reader stepReader;
    // Init is called before the IGES reader is constructed, as OpenCASCADE needs for IGES, on
    // every call whichever format is read.
    IGESControl_Controller::Init();
    IGESControl_Reader igesReader;
    XSControl_Reader& reader = step ? static_cast<XSControl_Reader&>(stepReader) : igesReader;
    KernelReading reading;
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) {
        return reading;
    }
    Interface_CheckIterator checks = reader.WS()->ModelCheckList();
    for (checks.Start(); checks.More(); checks.Next()) {
        // Fails are indexed from 1, as in OpenCASCADE sequences.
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
        // A face with no triangulation adds 0 triangles but is still counted as a face.
        const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
        reading.triangles += mesh.IsNull() ? 0 : mesh->NbTriangles();
    }
    return reading;
}

// The text with bytes at the given places changed, each to another digit or to any byte; the
// same seed gives the same damage.
std::string withChanges(std::string text, const std::vector<std::size_t>& places, int changes, std::uint32_t seed,
                        bool toDigits)
{
    // Each change takes two linear congruential steps: one picks a place from places, one gives
    // the new byte from the top eight bits, reduced mod 10 to a digit when toDigits. A place may
    // be drawn twice, so at most changes bytes differ.
    std::uint32_t state = seed;
    for (int i = 0; i < changes; ++i) {
        state = state * 1664525u + 1013904223u;
        const std::size_t at = places[(state >> 8) % places.size()];
        state = state * 1664525u + 1013904223u;
        text[at] = toDigits ? static_cast<char>('0' + (state >> 24) % 10) : static_cast<char>(state >> 24);
    }
    return text;
}

// Where the digits of a text are, from a given place on.
std::vector<std::size_t> digitPlaces(const std::string& text, std::size_t from)
{
    // Starting from a given place lets a caller keep the header's digits intact, as the STEP test
    // does by starting at "DATA;".
    std::vector<std::size_t> digits;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits.push_back(i);
        }
    }
    return digits;
}

// The text with the line that holds the nth (from 1) occurrence of a piece taken out.
std::string withoutLineOf(const std::string& text, const std::string& piece, int nth)
{
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        // at begins at npos, so the first search starts at npos+1, which wraps to 0; each later
        // search starts one past the previous match.
        at = text.find(piece, at + 1);
    }
    if (at == std::string::npos) {
        // Fewer than nth occurrences gives an empty text, which callers can assert against.
        return {};
    }
    // rfind gives the newline before the match, or npos on the first line, which +1 turns into 0.
    // The cut then runs through the newline that ends the match's line.
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.substr(0, start) + text.substr(text.find('\n', at) + 1);
}

// The text with the nth (from 1) occurrence of a piece replaced.
std::string withReplaced(const std::string& text, const std::string& piece, int nth, const std::string& by)
{
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = text.find(piece, at + 1);
    }
    if (at == std::string::npos) {
        return {};
    }
    std::string result = text;
    // Same search as withoutLineOf; only the matched piece's bytes are replaced, and the copy is
    // returned.
    return result.replace(at, piece.size(), by);
}

// Four cylinders, each beside a box, written as STEP, as IGES of B-rep faces and as IGES of
// trimmed surfaces ("row.step", "row.igs", "trimmed.igs").
constexpr int kRowPairs = 4;
// Four pairs of nine faces: 36 faces declared by each row file.
constexpr int kRowFaces = kRowPairs * kFacesPerPair;

struct RowFiles {
    std::string step;
    std::string iges;
    std::string trimmed;
};

// The files stay in dir under these names, so tests import them by path as well as editing the
// returned texts.
RowFiles writeRowFiles(const testsupport::TempDir& dir)
{
    using modelgate::test::IgesFaces;
    const TopoDS_Shape row = cylindersBesideBoxes(kRowPairs);
    EXPECT_TRUE(modelgate::test::writeStep(row, dir / "row.step"));
    EXPECT_TRUE(modelgate::test::writeIges(row, dir / "row.igs", IgesFaces::BRep));
    EXPECT_TRUE(modelgate::test::writeIges(row, dir / "trimmed.igs", IgesFaces::TrimmedSurfaces));
    return {dir.read("row.step"), dir.read("row.igs"), dir.read("trimmed.igs")};
}

// The parameter line of an IGES entity rewritten in its 64 columns, the rest of the line kept.
std::string withIgesParameters(const std::string& text, const std::string& entityStart, const std::string& parameters)
{
    std::string result = text;
    // The entity is found by its parameter text at the start of a line. A failed find gives npos,
    // and the +1 wraps it to 0, which marks not found.
    const std::size_t at = result.find("\n" + entityStart) + 1;
    if (at == 0) {
        return {};
    }
    constexpr std::size_t kParameterColumns = 64;
    // Padding to 64 columns keeps the entry pointer and sequence number in their columns; the new
    // parameters must fit in 64.
    result.replace(at, kParameterColumns, parameters + std::string(kParameterColumns - parameters.size(), ' '));
    return result;
}

}  // namespace

// A load message that does not stop the transfer leaves the model as the kernel reads it:
// every face comes in, with no note.
TEST(KernelProcess, FilesWithLoadMessagesThatTransferWholeComeInFaceForFace)
{
    // Each case makes the kernel report a fail while still transferring the model. The import must
    // then match the kernel's triangle count exactly, succeed, and leave neither a partial note
    // nor a kernel fault.
    testsupport::TempDir dir;
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(10, 20, 30), dir / "box.step"));
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeCylinder(5, 10), dir / "cylinder.step"));
    ASSERT_TRUE(modelgate::test::writeIges(modelgate::test::makeBox(10, 20, 30), dir / "box.igs"));
    const std::string stepBox = dir.read("box.step");
    const std::string stepCylinder = dir.read("cylinder.step");
    const std::string igesBox = dir.read("box.igs");
    // The product's list of contexts holds a number instead of a reference.
    std::string productContext = stepBox;
    // The first "(#" after PRODUCT( opens its context list; erasing the '#' leaves a bare number
    // there.
    const std::size_t contexts = productContext.find("(#", productContext.find("PRODUCT("));
    productContext.erase(contexts + 1, 1);
    // The protocol's context is a text instead of a reference.
    std::string protocolContext = stepBox;
    const std::size_t context = protocolContext.find(",#", protocolContext.find("APPLICATION_PROTOCOL_DEFINITION("));
    // Everything from after the comma up to the closing parenthesis becomes a quoted string.
    protocolContext.replace(context + 1, protocolContext.find(')', context) - context - 1, "'context'");
    // The seam's two curves on the surface are one curve twice.
    std::string seamTwice = stepCylinder;
    const std::size_t curves = seamTwice.find('(', seamTwice.find("SEAM_CURVE(") + std::strlen("SEAM_CURVE("));
    const std::size_t comma = seamTwice.find(',', curves);
    // With curves "(#a,#b)", the text between the comma and ")" is replaced by the text between
    // "(" and the comma, giving "(#a,#a)".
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
        // The kernel's face count must match the case first: 6 for the box, 3 for the cylinder.
        // Otherwise the edit did not have the intended effect and comparing triangles would prove
        // nothing.
        ASSERT_EQ(kernel.faces, c.faces);

        modelgate::ImportNotes notes;
        bool ok = false;
        EXPECT_EQ(importedTriangles(file.string(), &notes, &ok), static_cast<unsigned>(kernel.triangles));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(modelgate::isPartial(notes));
        EXPECT_FALSE(notes.kernelFault);
    }
}

// Each damaged text is imported in a forked child, and its exit code tells the outcome. An end by
// signal, such as a crash, fails the test.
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
    const std::vector<std::size_t> digits = digitPlaces(whole, whole.find("DATA;"));
    std::vector<std::size_t> anywhere(whole.size());
    std::iota(anywhere.begin(), anywhere.end(), std::size_t{0});
    for (const bool digitsOnly : {false, true}) {
        // Two kinds of change, three counts and three seeds make 18 texts; the ten cuts below
        // bring the total to 28.
        for (const int flips : {1, 16, 256}) {
            for (const std::uint32_t seed : {1u, 2u, 3u}) {
                damaged.push_back({std::to_string(flips) + (digitsOnly ? " digits" : " bytes") + " changed, seed "
                                       + std::to_string(seed),
                                   withChanges(whole, digitsOnly ? digits : anywhere, flips, seed, digitsOnly)});
            }
        }
    }
    for (int tenth = 1; tenth <= 10; ++tenth) {
        // Cuts at each tenth, the last at 0.999 instead of the whole. A 5000-byte file, for
        // example, gives prefixes of 500, 1000 and so on up to 4995 bytes.
        const double fraction = tenth < 10 ? tenth / 10.0 : 0.999;
        damaged.push_back({"cut at " + std::to_string(fraction),
                           whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * fraction))});
    }

    // The codes start at 10, so a child that ends with 0 or 1 by any other path fails the GE
    // check.
    enum Outcome { kFailed = 10, kWhole = 11, kPartSaysSo = 12, kPartSilent = 13 };
    for (const Damage& damage : damaged) {
        SCOPED_TRACE(damage.name);
        const auto file = dir.write("damaged.step", damage.bytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit, which skips atexit handlers and the static destructors it
        // shares with the parent test process.
        if (child == 0) {
            modelgate::ImportNotes notes;
            bool ok = false;
            const unsigned triangles = importedTriangles(file.string(), &notes, &ok);
            int outcome = kPartSilent;
            // Failure with no triangles; success with the whole count and no partial note; success
            // with a partial note. Anything else is a silent part, such as success with fewer
            // triangles and no note, or failure that left triangles.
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
        // A silent part is refused, and so is any code outside the four.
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
    // Erases the first reference through its comma: "(#a,#b,...)" becomes "(#b,...)".
    text.erase(first, text.find(',', first) + 1 - first);
    const auto file = dir.write("open.step", text);

    modelgate::ImportNotes notes;
    bool ok = false;
    // Five faces remain at two triangles each, 10, with one face counted unread.
    EXPECT_EQ(importedTriangles(file.string(), &notes, &ok), 10u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(notes.unreadFaces, 1);
    EXPECT_TRUE(modelgate::isPartial(notes));

    // The same notes are overwritten by the whole box's import: 6 faces give 12 triangles and no
    // partial note.
    EXPECT_EQ(importedTriangles((dir / "box.step").string(), &notes, &ok), 12u);
    EXPECT_FALSE(modelgate::isPartial(notes));
}

// Faces a damaged file declares but the kernel could not load or transfer are counted and
// said, however the damage kept them out: a record gone, a name or a number garbled.
TEST(KernelProcess, DamagedFilesSayHowManyOfTheirFacesDidNotComeIn)
{
    // Each case damages one row file. The importer must succeed with fewer triangles, note its
    // shortfall as partial, and report exactly as many unread faces as 36 minus the faces the
    // kernel itself transfers.
    testsupport::TempDir dir;
    const RowFiles row = writeRowFiles(dir);
    const std::string& step = row.step;
    const std::string& iges = row.iges;
    const std::string& trimmed = row.trimmed;
    const unsigned wholeTriangles = importedTriangles((dir / "row.step").string());
    struct Case {
        const char* name;
        bool step;
        std::string text;
        int unread;
    };
    // The fifth face record lost costs 1 face; the second shell lost costs its 6. Each
    // trimmed-surface change breaks a single face.
    const Case cases[] = {
        {"STEP face record removed", true, withoutLineOf(step, "ADVANCED_FACE(", 5), 1},
        {"STEP face entity name garbled", true, withReplaced(step, "ADVANCED_FACE(", 5, "ADVANCED_FACX("), 1},
        {"STEP shell record removed", true, withoutLineOf(step, "CLOSED_SHELL(", 2), 6},
        {"STEP shell entity name garbled", true, withReplaced(step, "CLOSED_SHELL(", 2, "CLOSED_SHELX("), 6},
        // The directory is read as far as its sequence numbers run on.
        {"IGES directory sequence number changed", false,
         withReplaced(iges, "000010200D0000183", 1, "000010200D4000183"), 34},
        {"IGES directory sequence number changed further on", false,
         withReplaced(iges, "000010200D0000383", 1, "000010200D4000383"), 19},
        {"IGES trimmed surface's surface a letter", false, withReplaced(trimmed, "\n144,39,", 1, "\n144,X9,"), 1},
        {"IGES trimmed surface's surface another entity", false, withReplaced(trimmed, "\n144,39,", 1, "\n144,41,"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text means the piece was not found, so the case would test nothing.
        ASSERT_FALSE(c.text.empty());
        const auto file = dir.write(c.step ? "damaged.step" : "damaged.igs", c.text);
        const KernelReading kernel = readWithKernel(file, c.step, kImportDeflection);
        modelgate::ImportNotes notes;
        bool ok = false;
        const unsigned triangles = importedTriangles(file.string(), &notes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_LT(triangles, wholeTriangles);
        // The unread count must match both the kernel's shortfall and the case's fixed number, so
        // an error in either shows.
        EXPECT_EQ(notes.unreadFaces, kRowFaces - kernel.faces);
        EXPECT_EQ(notes.unreadFaces, c.unread);
        EXPECT_TRUE(modelgate::isPartial(notes));
    }
}

// Digits changed anywhere in a file: the import fails, or says how many faces did not come
// in, or gives every face the file declares; never fewer faces without a word.
TEST(KernelProcess, DamagedFilesNeverComeInPartlyWithoutANote)
{
    // Three sources, two change counts and four seeds make 24 children, each judged by exit code
    // as in the STEP damage test.
    testsupport::TempDir dir;
    const RowFiles row = writeRowFiles(dir);
    struct Source {
        const char* name;
        bool step;
        std::string text;
    };
    const Source sources[] = {
        {"STEP", true, row.step},
        {"IGES", false, row.iges},
        {"IGES of trimmed surfaces", false, row.trimmed},
    };
    enum Outcome { kFailed = 10, kWhole = 11, kPartSaysSo = 12, kPartSilent = 13 };
    for (const Source& source : sources) {
        // From 0, so digits of headers and directory lines may change as well.
        const std::vector<std::size_t> digits = digitPlaces(source.text, 0);
        for (const int changes : {4, 16}) {
            for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
                SCOPED_TRACE(std::string(source.name) + ", " + std::to_string(changes) + " digits changed, seed "
                             + std::to_string(seed));
                const auto file = dir.write(source.step ? "damaged.step" : "damaged.igs",
                                            withChanges(source.text, digits, changes, seed, true));
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // The kernel's own read of the file is taken only once the import, in its
                    // own process, came through it.
                    modelgate::ImportNotes notes;
                    bool ok = false;
                    importedTriangles(file.string(), &notes, &ok);
                    // Any import that returns false counts as a failure here, whatever it left in
                    // the triangles.
                    int outcome = kFailed;
                    if (ok && modelgate::isPartial(notes)) {
                        outcome = kPartSaysSo;
                    } else if (ok) {
                        const int faces = readWithKernel(file, source.step, kImportDeflection).faces;
                        // If the kernel sees all 36 declared faces, no note was due; fewer with no
                        // note is a silent part.
                        outcome = faces >= kRowFaces ? kWhole : kPartSilent;
                    }
                    ::_exit(outcome);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
                EXPECT_NE(WEXITSTATUS(status), kPartSilent);
            }
        }
    }
}

// Imports the same file at 0.05 with parallel meshing off and on. Each mesh must use every edge
// exactly twice, and the two vertex arrays must be equal float for float and in the same order.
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
        // Copies nine floats per triangle, the whole vertex list, for the comparison after both
        // runs.
        meshes.emplace_back(triangles->GetVertices(), triangles->GetVertices() + 9 * triangles->GetTriangleCount());
    }
    EXPECT_EQ(meshes[0], meshes[1]);
}

// A cancel ends the kernel process inside a face that meshes for minutes. (How soon:
// bench_modelgate's BM_ImportCancel.)
TEST(KernelProcess, CancelInsideOneLongFaceEndsTheImportAndTheImporterWorksOn)
{
    // A helix tube at deflection 0.0002 is used so one face meshes long enough for the cancel to
    // land inside it.
    testsupport::TempDir dir;
    const auto tube = dir / "helix.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeHelixTube(40), tube));
    const auto box = dir / "box.step";
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(1, 2, 3), box));

    modelgate::CModelExchange exchange;
    for (const bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "cancelled while paused" : "cancelled while meshing");
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        // Import runs on another thread; the lambda captures by reference, which holds because the
        // future is waited on before exchange and triangles go out of scope.
        auto import = std::async(std::launch::async, [&] { return exchange.Import(tube.string(), 0.0002f, triangles.get()); });
        // Meshing has begun once the faces are counted; give it time to be inside the face.
        const auto deadline = Clock::now() + 20s;
        // Polls every 10 ms, for up to 20 s, until GetTotal is nonzero.
        while (exchange.GetTotal() == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(exchange.GetTotal(), 0);
        std::this_thread::sleep_for(300ms);
        // After 300 ms more the import must still be running, otherwise the cancel would not fall
        // inside the face.
        ASSERT_EQ(import.wait_for(0ms), std::future_status::timeout) << "the face meshed too fast to test";
        if (pauseFirst) {
            // A paused import must still end on Cancel.
            exchange.Pause();
            std::this_thread::sleep_for(200ms);
        }
        exchange.Cancel();
        ASSERT_EQ(import.wait_for(testsupport::kHangBound), std::future_status::ready) << "the meshing went on";
        // A cancelled import returns true yet leaves no vertices in the list.
        EXPECT_TRUE(import.get());
        EXPECT_EQ(triangles->GetVertexCount(), 0u);
    }
    modelgate::TrianglesHandle again = modelgate::makeTriangles();
    // The same exchange, after both cancels, imports the box in full: 12 triangles.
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
    // Linux lists each thread's own children in /proc/self/task/<tid>/children, and the process
    // may be started by any thread, so every task is searched. The first pid read is taken.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        if (children >> kernel) {
            break;
        }
    }
    ASSERT_GT(kernel, 0);
    ::kill(kernel, SIGSEGV);
    // The killed import must return within 5 s, return false, set kernelFault and leave no
    // vertices.
    ASSERT_EQ(import.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(import.get());
    EXPECT_TRUE(modelgate::LastImportNotes(exchange).kernelFault);
    EXPECT_EQ(triangles->GetVertexCount(), 0u);

    // The same triangle list and exchange then take a whole box.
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
        {"a row of cylinders and boxes", cylindersBesideBoxes(kRowPairs)},
        {"mixed assembly", modelgate::test::makeMixedAssembly()},
    };
    enum class Format { Step, Iges, IgesTrimmed };
    testsupport::TempDir dir;
    // Seven shapes in three formats make 21 imports. Each file name is rewritten per format, and
    // every import must succeed with triangles and with zero unread, zero unmeshed and no kernel
    // fault.
    for (const Case& c : cases) {
        for (const Format format : {Format::Step, Format::Iges, Format::IgesTrimmed}) {
            const bool step = format == Format::Step;
            SCOPED_TRACE(std::string(c.name)
                         + (step ? ", STEP" : format == Format::Iges ? ", IGES" : ", IGES trimmed"));
            const auto file = dir / (step ? "model.step" : "model.igs");
            ASSERT_TRUE(step ? modelgate::test::writeStep(c.shape, file)
                             : modelgate::test::writeIges(c.shape, file,
                                                          format == Format::Iges
                                                              ? modelgate::test::IgesFaces::BRep
                                                              : modelgate::test::IgesFaces::TrimmedSurfaces));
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

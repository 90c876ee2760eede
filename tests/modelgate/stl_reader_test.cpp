/*
 * Tests the STL import through CModelExchange::Import and ReadBinaryStl. It covers which files are
 * refused, how a facet's stored normal decides whether every facet's winding is reversed, and how
 * text and binary records are read. It also covers how a number that is not finite refuses the
 * file and names its line, what a cancel leaves, and that a large binary file reads the same on
 * one core as on all. Each case writes a file into a temporary directory, imports it into a fresh
 * triangles container and compares vertices and normals, as floats or as raw bytes.
 * LastImportNotes reports cutShort and badNumberLine for the last import.
 */
#include "modelgate/import_notes.h"
#include "modelgate/model_exchange.h"
#include "modelgate/stl_reader.h"
#include "modelgate/triangles_handle.h"
#include "stl_facets.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sched.h>
#include <string>
#include <vector>

using modelgate::test::binaryStl;
using modelgate::test::Point;
using modelgate::test::StlFacet;

namespace {

// What an import gave: its result, then nine vertex floats and three normal floats per facet.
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
    // Copied only when there are facets, so an empty container leaves both vectors empty.
    if (facets > 0) {
        result.vertices.assign(triangles->GetVertices(), triangles->GetVertices() + 9 * facets);
        result.normals.assign(triangles->GetNormals(), triangles->GetNormals() + 3 * facets);
    }
    return result;
}

// Counter-clockwise seen from +z with a +z normal, so winding and stored normal agree. The next
// facet has the same vertices with a -z normal, so they disagree.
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
        // The binary and text files hold the same two facets.
        const auto file = dir.write("part.stl", binary ? binaryStl({kDownFacetCounterClockwise, second}) : text);
        const ReadResult read = importFile(file);
        ASSERT_TRUE(read.ok);
        // Both facets come back with their first and third vertices swapped, the second too
        // although it agrees with its own normal. The stored normals are kept.
        EXPECT_EQ(read.vertices, (std::vector<float>{0, 1, 0, 1, 0, 0, 0, 0, 0, 5, 6, 5, 6, 5, 5, 5, 5, 5}));
        EXPECT_EQ(read.normals, (std::vector<float>{0, 0, -1, 0, 0, 1}));
    }
}

TEST(StlReader, FacetsWithoutAUsableNormalDoNotDecideTheWinding)
{
    testsupport::TempDir dir;
    // A zero normal, and vertices wound clockwise from +z: the winding normal is (0,2,0) ×
    // (2,-2,0) = (0,0,-4).
    const StlFacet unknown{{0, 0, 0}, {{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}}};
    const auto file = dir.write("part.stl", binaryStl({unknown, kUpFacet}));
    const ReadResult read = importFile(file);
    ASSERT_TRUE(read.ok);
    // Nothing is reversed: the zero normal is passed over, and the up facet, which agrees,
    // decides.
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
    // The last two texts have no solid line, and one has no outer loop, yet both are read. 1e-400
    // lies below even the double range and 1e-50 below the float range, and both read as zero.
    const std::vector<Case> cases = {
        {"capitals and exponents", "SOLID A\r\nFACET NORMAL 0 0 1\r\nOUTER LOOP\r\nVERTEX 1E2 0 0\r\nVERTEX 101 0 0\r\n"
                                   "VERTEX 1e2 1 0\r\nENDLOOP\r\nENDFACET\r\nENDSOLID\r\n",
         {100, 0, 0, 101, 0, 0, 100, 1, 0}},
        {"tabs", "solid\n\tfacet normal\t0\t0\t1\n\t\touter loop\n\t\t\tvertex\t0\t0\t0\n\t\t\tvertex\t+2.5\t0\t0\n"
                 "\t\t\tvertex\t0\t1.5e+1\t0\n\t\tendloop\n\tendfacet\nendsolid\n",
         {0, 0, 0, 2.5f, 0, 0, 0, 15, 0}},
        {"too small for a float reads as zero", "facet normal 0 0 1 vertex 1e-400 0 0 vertex 1 0 0 vertex 0 1e-50 0\n"
                                                "endfacet\n",
         {0, 0, 0, 1, 0, 0, 0, 0, 0}},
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

TEST(StlReader, FileThatGivesNoTriangleIsRefusedAndLeavesTheContainerEmpty)
{
    // A fixed seed gives the same bytes on every run. Each byte is the top eight bits of the
    // state.
    std::string randomBytes(4096, '\0');
    std::uint32_t state = 12345;
    for (char& c : randomBytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 29);
    png += randomBytes.substr(0, 600);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Every case is written as part.stl, so only the contents differ. The last two are well
    // formed, 84 bytes with a zero count and an empty solid, yet give no triangle.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"random bytes", randomBytes},
        {"PNG picture", png},
        {"STEP text", "ISO-10303-21;\nHEADER;\nFILE_NAME('part','',(''),(''),'','','');\nENDSEC;\nDATA;\n"
                      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=VERTEX_POINT('',#1);\nENDSEC;\nEND-ISO-10303-21;\n"},
        {"IGES text", std::string(72, ' ') + "S      1\n" + "1H,,1H;,4Hpart" + std::string(58, ' ') + "G      1\n"},
        {"binary without facets", binaryStl({})},
        {"text without facets", "solid empty\nendsolid empty\n"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = importFile(dir.write("part.stl", c.bytes));
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.vertices.empty());
    }
}

TEST(StlReader, BinaryRecordsAreReadWholeWhateverFollowsOrIsMissing)
{
    std::vector<StlFacet> facets;
    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i);
        facets.push_back({{0, 0, 1}, {{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}}});
    }
    const std::string whole = binaryStl(facets);
    // Copies the five records but overwrites the count at byte 80.
    auto withCount = [&](std::uint32_t count) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + 80, &count, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t facets;
        bool cutShort;
    };
    // Bytes after the last whole record are ignored, and a lower count limits the read. When the
    // records run out first, every whole one is kept and cutShort is set.
    const std::vector<Case> cases = {
        {"exact", whole, 5, false},
        {"one byte appended", whole + "x", 5, false},
        {"100 bytes appended", whole + std::string(100, '\x7f'), 5, false},
        {"count one below the records", withCount(4), 4, false},
        {"count one above the records", withCount(6), 5, true},
        {"cut inside the last record", whole.substr(0, whole.size() - 20), 4, true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        ASSERT_TRUE(exchange.Import(dir.write("part.stl", c.bytes).string(), 0, triangles.get()));
        ASSERT_EQ(triangles->GetTriangleCount(), c.facets);
        for (std::size_t i = 0; i < c.facets; ++i) {
            // The first x of facet i is i, so this checks that the records stay in order.
            EXPECT_EQ(triangles->GetVertices()[9 * i], static_cast<float>(i));
        }
        EXPECT_EQ(modelgate::LastImportNotes(exchange).cutShort, c.cutShort);
    }
}

TEST(StlReader, TextVertexThatIsNoFiniteNumberRefusesTheFileNamingItsLine)
{
    const std::string good = "solid x\r\n facet normal 0 0 1\r\n  outer loop\r\n   vertex 0 0 0\r\n"
                             "   vertex 1 0 0\r\n   vertex 0 1 0\r\n  endloop\r\n endfacet\r\n";
    auto withSecondFacet = [&](const char* third) {
        return good + " facet normal 0 0 1\r\n  outer loop\r\n   vertex 0 0 0\r\n   vertex 1 0 0\r\n   vertex "
               + third + "\r\n  endloop\r\n endfacet\r\nendsolid x\r\n";
    };
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    // 3.5e+38 exceeds the largest float, about 3.4e+38, though a double holds it. 1e999 exceeds
    // even a double.
    const std::vector<Case> cases = {
        {"beyond float", withSecondFacet("0 3.5e+38 0"), 13},
        {"beyond double", withSecondFacet("0 1e999 0"), 13},
        {"negative beyond float", withSecondFacet("-7e38 0 0"), 13},
        {"first vertex", "facet normal 0 0 1\nvertex 1e40 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n", 2},
        // Words that atof reads as no finite number, in any case, with or without a sign.
        {"nan", withSecondFacet("0 nan 0"), 13},
        {"-nan", withSecondFacet("-nan 0 0"), 13},
        {"NaN", withSecondFacet("0 0 NaN"), 13},
        {"inf", withSecondFacet("inf 0 0"), 13},
        {"-inf", withSecondFacet("0 -inf 0"), 13},
        {"+INF", withSecondFacet("0 0 +INF"), 13},
        {"Infinity", withSecondFacet("Infinity 0 0"), 13},
        {"-INFINITY in the first facet", "facet normal 0 0 1\nvertex -INFINITY 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n",
         2},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        EXPECT_FALSE(exchange.Import(dir.write("part.stl", c.text).string(), 0, triangles.get()));
        // A refused file leaves the container empty.
        EXPECT_EQ(triangles->GetTriangleCount(), 0u);
        EXPECT_EQ(modelgate::LastImportNotes(exchange).badNumberLine, c.line);
    }

    // A normal that is no number still leaves the winding to the vertices.
    for (const char* normal : {"nan nan nan", "-inf 0 inf"}) {
        SCOPED_TRACE(normal);
        const std::string text =
            std::string("facet normal ") + normal + "\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n";
        const ReadResult read = importFile(dir.write("part.stl", text));
        // The file is accepted and the vertices are kept in the order written.
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(read.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    }
}

// A binary record is refused on the same terms: a part with a vertex that is no finite
// number would give every view and the cut an infinite box.
TEST(StlReader, BinaryVertexThatIsNoFiniteNumberRefusesTheFile)
{
    const float kNotFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()};
    testsupport::TempDir dir;
    for (const float bad : kNotFinite) {
        SCOPED_TRACE(bad);
        const StlFacet broken{{0, 0, 1}, {{{0, 0, 0}, {bad, 0, 0}, {0, 1, 0}}}};
        // The bad facet sits between two good ones, yet the whole file must be refused.
        const ReadResult read = importFile(dir.write("part.stl", binaryStl({kUpFacet, broken, kUpFacet})));
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.vertices.empty());
    }
}

TEST(StlReader, PerpendicularFirstNormalLeavesAnOutwardCubeOutwardAndRoundTripsExactly)
{
    // A unit cube, every facet counter-clockwise from outside with its outward normal...
    const Point corner[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Corner indices of each face, counter-clockwise seen from outside. Each quad is split into
    // (v0,v1,v2) and (v0,v2,v3).
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    const Point normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    std::vector<StlFacet> facets;
    for (int q = 0; q < 6; ++q) {
        const auto& v = quads[q];
        facets.push_back({normals[q], {{corner[v[0]], corner[v[1]], corner[v[2]]}}});
        facets.push_back({normals[q], {{corner[v[0]], corner[v[2]], corner[v[3]]}}});
    }
    // ...but the first facet's stored normal lies in its own plane.
    facets.front().normal = {1, 0, 0};
    // Sums the signed volume of the tetrahedron each facet forms with the origin. A closed mesh
    // wound outward gives its volume, +1 here, and a reversed one gives -1.
    auto signedVolume = [](const std::vector<float>& v) {
        double volume = 0;
        for (std::size_t i = 0; i + 9 <= v.size(); i += 9) {
            volume += (v[i] * (v[i + 4] * v[i + 8] - v[i + 5] * v[i + 7]) - v[i + 1] * (v[i + 3] * v[i + 8] - v[i + 5] * v[i + 6])
                       + v[i + 2] * (v[i + 3] * v[i + 7] - v[i + 4] * v[i + 6]))
                      / 6.0;
        }
        return volume;
    };
    testsupport::TempDir dir;
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        std::string text = "solid cube\n";
        for (const StlFacet& f : facets) {
            // std::to_string writes six decimals, which hold the cube's 0 and 1 exactly, so the
            // text file carries the same points as the binary one.
            text += "facet normal " + std::to_string(f.normal[0]) + " " + std::to_string(f.normal[1]) + " "
                    + std::to_string(f.normal[2]) + "\nouter loop\n";
            for (const Point& p : f.vertices) {
                text += "vertex " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
            }
            text += "endloop\nendfacet\n";
        }
        text += "endsolid cube\n";
        const ReadResult read = importFile(dir.write("cube.stl", binary ? binaryStl(facets) : text));
        ASSERT_TRUE(read.ok);
        // The first normal (1,0,0) lies in the bottom face's plane z = 0, so its dot product with
        // that facet's winding normal (0,0,-1) is zero. A volume of +1 shows that it did not
        // reverse the facets.
        EXPECT_NEAR(signedVolume(read.vertices), 1.0, 1e-6);

        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        // Imports again into a container of its own, exports with the loop's binary flag and reads
        // the export back. The vertices must equal the first read exactly.
        ASSERT_TRUE(exchange.Import((dir / "cube.stl").string(), 0, triangles.get()));
        ASSERT_TRUE(exchange.Export((dir / "again.stl").string(), triangles.get(), binary));
        const ReadResult again = importFile(dir / "again.stl");
        EXPECT_EQ(again.vertices, read.vertices);
    }
}

TEST(StlReader, LongTextIsReadInPiecesWithEveryFacetAndTheRightLine)
{
    // An exporter's %e numbers, mixed indentation and CR LF, with text the reader skips
    // between the facets, past the reader's first piece.
    constexpr int kFacets = 4'000;
    // Each facet ends with an endfacet line padded by 2300 blanks, so 4000 facets make more than
    // the 9 MiB the check below requires.
    const std::string filler = "  endfacet" + std::string(2300, ' ') + "\r\n";
    std::string text = "solid part\r\n";
    char buffer[160];
    for (int i = 0; i < kFacets; ++i) {
        const double x = i * 0.25;
        // %e writes 12 characters per number here, such as 0.000000e+00.
        std::snprintf(buffer, sizeof(buffer), "%sfacet normal %e %e %e\r\n", i % 2 ? "\t" : "  ", 0.0, 0.0, 1.0);
        text += buffer;
        text += i % 3 ? "    outer loop\r\n" : "\t\touter loop\r\n";
        const double vertices[3][2] = {{x, 0.0}, {x + 1.0, 0.0}, {x, 1.0}};
        for (const auto& [vx, vy] : vertices) {
            std::snprintf(buffer, sizeof(buffer), "%svertex %e %e %e\r\n", i % 2 ? "\t\t\t" : "      ", vx, vy, 0.0);
            text += buffer;
        }
        text += "    endloop\r\n" + filler;
    }
    text += "endsolid part\r\n";
    ASSERT_GT(text.size(), std::size_t{9} << 20);
    testsupport::TempDir dir;
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    ASSERT_TRUE(exchange.Import(dir.write("long.stl", text).string(), 0, triangles.get()));
    ASSERT_EQ(triangles->GetTriangleCount(), static_cast<unsigned>(kFacets));
    // Every 97th facet is checked. i × 0.25 is exact in a float for these i.
    for (int i = 0; i < kFacets; i += 97) {
        ASSERT_EQ(triangles->GetVertices()[9 * i], static_cast<float>(i * 0.25)) << "facet " << i;
    }

    // A number beyond the float range in the last piece, and a word that the reader's first
    // piece (8 MiB) cuts after its "-i".
    constexpr std::size_t kFirstPiece = 8u << 20;
    // Start of the first number on the last vertex line; 7 is the length of "vertex ".
    const std::size_t lastVertex = text.rfind("vertex") + 7;
    // cutWord is copied before the replace below, so it keeps the last number intact.
    std::string cutWord = text;
    // Takes the last vertex line starting before the first piece's end and pads it with blanks so
    // that its number starts 2 bytes before that end. A 12-character word written there puts "-i"
    // in the first piece and the rest in the next.
    std::size_t cutAt = cutWord.rfind("vertex", kFirstPiece - 40) + 7;
    cutWord.insert(cutAt, kFirstPiece - 2 - cutAt, ' ');
    cutAt = kFirstPiece - 2;
    cutWord.replace(cutAt, 12, "-infinity   ");
    // A 12-character number over the 12 it replaces keeps every offset and line the same.
    text.replace(lastVertex, 12, "9.9e+99     ");
    const struct {
        const char* name;
        const std::string& text;
        std::size_t at;
    } broken[] = {{"beyond float, last piece", text, lastVertex}, {"-infinity across pieces", cutWord, cutAt}};
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        // The expected line is one more than the line breaks before the bad number. The blank
        // padding adds none.
        const int line = 1 + static_cast<int>(std::count(b.text.begin(), b.text.begin() + static_cast<std::ptrdiff_t>(b.at), '\n'));
        // The container still holds the facets of the good import above, and a refused import must
        // leave it empty.
        EXPECT_FALSE(exchange.Import(dir.write("long.stl", b.text).string(), 0, triangles.get()));
        EXPECT_EQ(modelgate::LastImportNotes(exchange).badNumberLine, line);
        EXPECT_EQ(triangles->GetTriangleCount(), 0u);
    }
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
    // Ten records. The observer cancels once progress reaches 84 + 50 × 4 = 284 bytes, after four
    // records.
    std::vector<StlFacet> facets(10, kUpFacet);
    const std::string bytes = binaryStl(facets);
    modelgate::OperationControl control;
    control.setProgressObserver([&](int progress) {
        if (progress >= 84 + 50 * 4) {
            control.cancel();
        }
    });
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    // A cancel counts as success, yet the container must be left empty with no vertex array, and
    // total must still be the file's length.
    EXPECT_TRUE(modelgate::ReadBinaryStl(bytes, *triangles, control));
    EXPECT_EQ(triangles->GetVertexCount(), 0u);
    EXPECT_EQ(triangles->GetVertices(), nullptr);
    EXPECT_EQ(control.total(), static_cast<int>(bytes.size()));
}

// Confines the calling thread to one of its cores while it lives, as a one-core machine would.
class OneCore {
public:
    // Saves the thread's affinity, keeps only the lowest-numbered core in it and confines the
    // thread to that core. pid 0 names the calling thread.
    OneCore()
    {
        ::sched_getaffinity(0, sizeof(m_saved), &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_saved)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ::sched_setaffinity(0, sizeof(one), &one);
    }
    // Restores the saved set, so the all-core read below runs unconfined.
    ~OneCore() { ::sched_setaffinity(0, sizeof(m_saved), &m_saved); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t m_saved;
};

struct Snapshot {
    bool ok = false;
    std::string vertices;  // bytes, so that signed zeros and NaNs compare exactly
    std::string normals;
    std::string box;
};

Snapshot readWhole(const std::filesystem::path& file)
{
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    Snapshot result;
    result.ok = exchange.Import(file.string(), 0.1f, triangles.get());
    const unsigned facets = triangles->GetTriangleCount();
    // 36 bytes per facet: nine floats of four bytes each. A normal takes twelve.
    result.vertices.assign(reinterpret_cast<const char*>(triangles->GetVertices()), 36 * std::size_t{facets});
    result.normals.assign(reinterpret_cast<const char*>(triangles->GetNormals()), 12 * std::size_t{facets});
    float box[6];
    triangles->GetBoundingBox(box, box + 1, box + 2, box + 3, box + 4, box + 5);
    result.box.assign(reinterpret_cast<const char*>(box), sizeof(box));
    return result;
}

TEST(StlReader, LargeBinaryFileKeepsEveryFacetInOrderOnOneCoreAndOnAll)
{
    // Several of the pieces that the cores share, the last one short.
    constexpr int kFacets = 5 * 65'536 + 123;
    testsupport::TempDir dir;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "winding reversed" : "winding kept");
        std::vector<StlFacet> facets;
        for (int i = 0; i < kFacets; ++i) {
            const float x = static_cast<float>(i);
            // Signed zeros in z: of equal coordinates the box keeps the first one read.
            const float z = i % 3 == 0 ? -0.0f : 0.0f;
            // Each normal's z is ±(i + 1), never zero and different for each facet, so a normal
            // out of place would show. Negative values make the first facet disagree with its
            // winding, so all facets are reversed.
            facets.push_back({{0, 0, reversed ? -x - 1 : x + 1}, {{{x, 0, z}, {x + 1, 0, z}, {x, 1, z}}}});
        }
        const auto file = dir.write("large.stl", binaryStl(facets));
        Snapshot oneCore;
        {
            // The scope ends the confinement before the read on all cores.
            const OneCore confined;
            oneCore = readWhole(file);
        }
        const Snapshot allCores = readWhole(file);
        ASSERT_TRUE(oneCore.ok);
        ASSERT_TRUE(allCores.ok);
        // Compared as bytes, so a -0 in place of 0 would also fail.
        EXPECT_TRUE(allCores.vertices == oneCore.vertices);
        EXPECT_TRUE(allCores.normals == oneCore.normals);
        EXPECT_TRUE(allCores.box == oneCore.box);

        ASSERT_EQ(allCores.vertices.size(), 36u * kFacets);
        std::vector<float> vertices(9 * kFacets);
        std::vector<float> normals(3 * kFacets);
        std::memcpy(vertices.data(), allCores.vertices.data(), allCores.vertices.size());
        std::memcpy(normals.data(), allCores.normals.data(), allCores.normals.size());
        for (int i = 0; i < kFacets; ++i) {
            // Reversal swaps the first and third vertices, so x = i moves to slot 2, while the
            // middle vertex, x = i + 1, stays in slot 1.
            const int first = reversed ? 2 : 0;
            ASSERT_EQ(vertices[9 * i + 3 * first], static_cast<float>(i)) << "facet " << i;
            ASSERT_EQ(vertices[9 * i + 3], static_cast<float>(i + 1)) << "facet " << i;
            ASSERT_EQ(normals[3 * i + 2], reversed ? -static_cast<float>(i) - 1 : static_cast<float>(i) + 1) << "facet " << i;
        }
        float box[6];
        std::memcpy(box, allCores.box.data(), sizeof(box));
        // Facet kFacets - 1 reaches x = kFacets with its middle vertex.
        EXPECT_EQ(box[0], static_cast<float>(kFacets));  // largest x
        EXPECT_EQ(box[3], 0.0f);                          // smallest y
        // Every z is zero and the first one read is facet 0's -0, so both z bounds must carry the
        // sign.
        EXPECT_TRUE(std::signbit(box[4]) && std::signbit(box[5]));  // z: -0 came first

        // A vertex that is no number in a piece of the middle refuses the file on any core count.
        facets[kFacets / 2].vertices[1][1] = std::numeric_limits<float>::quiet_NaN();
        const auto broken = dir.write("broken.stl", binaryStl(facets));
        {
            const OneCore confined;
            EXPECT_FALSE(readWhole(broken).ok);
        }
        EXPECT_FALSE(readWhole(broken).ok);
    }
}

/*
 * Checks the STL export of a triangle container in both forms: the binary header and record
 * layout, text output under a comma-decimal locale, six-decimal formatting, and the results for an
 * empty container, a cancel, a full disk and a missing folder. Exports go through
 * CModelExchange::Export with a binary flag, or straight to WriteBinaryStl and WriteAsciiStl where
 * a cancel observer is needed. Several tests count the folder's entries afterwards to show that a
 * failed or cancelled export leaves the old file in place and no second file beside it. The last
 * test reads files back with Import to check a round trip through both forms.
 */
#include "modelgate/export_error.h"
#include "modelgate/model_exchange.h"
#include "modelgate/stl_writer.h"
#include "modelgate/triangles_handle.h"
#include "stl_facets.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using modelgate::test::binaryStl;
using modelgate::test::StlFacet;

namespace {

// One right triangle in the z = 0 plane with its upward normal, the smallest container that Export
// accepts.
modelgate::TrianglesHandle oneFacet()
{
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    triangles->AddTriangle(a, b, c);
    triangles->AddNormal(n);
    return triangles;
}

modelgate::TrianglesHandle manyFacets(int count)
{
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    for (int i = 0; i < count; ++i) {
        // Facet i is shifted by i along x so the facets differ; callers only rely on the facet
        // count.
        const float a[3] = {float(i), 0, 0}, b[3] = {float(i) + 1, 0, 0}, c[3] = {float(i), 1, 0}, n[3] = {0, 0, 1};
        triangles->AddTriangle(a, b, c);
        triangles->AddNormal(n);
    }
    return triangles;
}

std::size_t filesIn(const std::filesystem::path& folder)
{
    // Counts the folder's direct entries; the failure tests use it to show that no extra file was
    // left beside the target.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// One facet as text: CRLF line ends and six decimals with a dot, 231 bytes in all (13 + 43 + 16 +
// 3 × 41 + 13 + 12 + 11).
const std::string kOneFacetText =
    "solid ascii\r\n"
    "  facet normal 0.000000 0.000000 1.000000\r\n"
    "    outer loop\r\n"
    "      vertex 0.000000 0.000000 0.000000\r\n"
    "      vertex 1.000000 0.000000 0.000000\r\n"
    "      vertex 0.000000 1.000000 0.000000\r\n"
    "    endloop\r\n"
    "  endfacet\r\n"
    "end solid\r\n";

// Restores the "C" locale however the test ends.
struct LocaleGuard {
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST(StlWriter, BinaryFacetIsOneFiftyByteRecordAfterTheHeader)
{
    testsupport::TempDir dir;
    modelgate::CModelExchange exchange;
    auto triangles = oneFacet();
    ASSERT_TRUE(exchange.Export((dir / "part.stl").string(), triangles.get(), true));
    const std::string bytes = dir.read("part.stl");
    // An 80-byte header, a 4-byte facet count and one 50-byte record: 80 + 4 + 50 = 134.
    ASSERT_EQ(bytes.size(), 134u);
    EXPECT_EQ(bytes.substr(0, 22), "Quorel Stl Binary File");
    EXPECT_EQ(bytes.substr(22, 58), std::string(58, '\0'));
    // The facet count is a little-endian 32-bit integer.
    EXPECT_EQ(bytes.substr(80, 4), std::string("\x01\0\0\0", 4));
    // Only the bytes from offset 84 on are compared, so the helper's own header and count do not
    // enter this check.
    EXPECT_EQ(bytes.substr(84), binaryStl({{{0, 0, 1}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}}).substr(84));
    EXPECT_EQ(exchange.GetTotal(), 1);
}

TEST(StlWriter, TextIsTheSameBytesUnderACommaDecimalLocale)
{
    testsupport::TempDir dir;
    LocaleGuard guard;
    // "C" gives the reference bytes; de_DE uses a comma as its decimal mark, so equal bytes show
    // that the writer does not follow the process locale.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The ASSERT stops the test if the machine lacks the locale, rather than comparing under
        // the wrong one.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        modelgate::CModelExchange exchange;
        auto triangles = oneFacet();
        ASSERT_TRUE(exchange.Export((dir / "part.stl").string(), triangles.get(), false));
        const std::string bytes = dir.read("part.stl");
        EXPECT_EQ(bytes.size(), 231u);
        EXPECT_EQ(bytes, kOneFacetText);
    }
}

TEST(StlWriter, TextKeepsSixDecimalsOfLargeAndNegativeValues)
{
    testsupport::TempDir dir;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    // 0.0000004 and 1e-7 both round to 0.000000 at six decimals, and 1234567 is exact in a float,
    // so its line shows all seven digits.
    const float a[3] = {-0.5f, 1234567.0f, 0.0000004f}, b[3] = {1e-7f, -2.25f, 3}, c[3] = {0, 1, 0};
    // -0.0f keeps its sign in the text; 0.6f prints as 0.600000 even though the float is not
    // exactly 0.6.
    const float n[3] = {-0.0f, 0.6f, 0.8f};
    triangles->AddTriangle(a, b, c);
    triangles->AddNormal(n);
    modelgate::CModelExchange exchange;
    ASSERT_TRUE(exchange.Export((dir / "part.stl").string(), triangles.get(), false));
    const std::string bytes = dir.read("part.stl");
    EXPECT_NE(bytes.find("  facet normal -0.000000 0.600000 0.800000\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("      vertex -0.500000 1234567.000000 0.000000\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("      vertex 0.000000 -2.250000 3.000000\r\n"), std::string::npos) << bytes;
}

TEST(StlWriter, EmptyContainerGivesFalseAndNoFile)
{
    testsupport::TempDir dir;
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    for (const bool binary : {true, false}) {
        // The same exchange is used for both forms; with zero facets neither form writes anything,
        // not even a header.
        EXPECT_FALSE(exchange.Export((dir / "part.stl").string(), triangles.get(), binary));
    }
    EXPECT_EQ(filesIn(dir.path()), 0u);
}

TEST(StlWriter, CancelledExportKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const auto file = dir.write("part.stl", "old part");
    auto triangles = manyFacets(100);
    for (const bool binary : {true, false}) {
        modelgate::OperationControl control;
        // The observer receives the facet index, so cancelling at 50 leaves half of the 100 facets
        // unwritten.
        control.setProgressObserver([&](int facet) {
            if (facet == 50) {
                control.cancel();
            }
        });
        const bool written = binary ? modelgate::WriteBinaryStl(file.string(), *triangles, control)
                                    : modelgate::WriteAsciiStl(file.string(), *triangles, control);
        // A cancel is reported as true, yet the target keeps its old bytes and no partial file
        // remains.
        EXPECT_TRUE(written);
        EXPECT_EQ(dir.read("part.stl"), "old part");
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

TEST(StlWriter, DiskErrorGivesFalseAndKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const auto file = dir.write("part.stl", "old part");
    auto triangles = manyFacets(2000);  // 100 kB binary, more as text

    modelgate::CModelExchange exchange;
    bool binaryWritten = true;
    bool textWritten = true;
    {
        const testsupport::FileSizeLimit limit(4096);  // every write past 4 kB fails
        // Both exports run under the limit, which ends with the block so that the read-back below
        // is not limited.
        binaryWritten = exchange.Export(file.string(), triangles.get(), true);
        textWritten = exchange.Export(file.string(), triangles.get(), false);
    }

    EXPECT_FALSE(binaryWritten);
    EXPECT_FALSE(textWritten);
    EXPECT_EQ(dir.read("part.stl"), "old part");
    // A single entry means no second file was left next to part.stl.
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(StlWriter, FailedExportSaysTheSystemsReasonAndAWrittenOneClearsIt)
{
    testsupport::TempDir dir;
    auto triangles = manyFacets(2000);  // 100 kB binary, more as text
    struct Case {
        const char* name;
        std::filesystem::path file;
        rlim_t sizeLimit;
        std::errc reason;
    };
    // A 4 kB limit makes the write fail with file_too_large; RLIM_INFINITY lifts the limit so that
    // the missing folder alone causes the failure.
    const Case cases[] = {
        {"a full disk", dir / "part.stl", 4096, std::errc::file_too_large},
        {"a folder that does not exist", dir / "no" / "part.stl", RLIM_INFINITY, std::errc::no_such_file_or_directory},
    };
    modelgate::CModelExchange exchange;
    // A fresh exchange reports no error, and an empty error_code converts to false.
    EXPECT_FALSE(modelgate::LastExportError(exchange));
    for (const Case& c : cases) {
        for (const bool binary : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
            bool written = true;
            {
                const testsupport::FileSizeLimit limit(c.sizeLimit);
                written = exchange.Export(c.file.string(), triangles.get(), binary);
            }
            EXPECT_FALSE(written);
            // The stored code is the system's reason, compared through std::make_error_code on the
            // std::errc value.
            EXPECT_EQ(modelgate::LastExportError(exchange), std::make_error_code(c.reason));
            // A successful export to another file must clear the stored error before the next case
            // fails again.
            ASSERT_TRUE(exchange.Export((dir / "good.stl").string(), triangles.get(), binary));
            EXPECT_FALSE(modelgate::LastExportError(exchange));
        }
    }
}

TEST(StlWriter, ReadAndWrittenAgainKeepsVertexOrderAndNormals)
{
    testsupport::TempDir dir;
    const std::vector<StlFacet> facets = {
        {{0, 0, 1}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}},
        {{0, 0, -1}, {{{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}}},
        {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}}},
    };
    // The header given here is the one the writer emits, so a binary re-export can match byte for
    // byte.
    const std::string original = binaryStl(facets, "Quorel Stl Binary File");
    const auto file = dir.write("in.stl", original);
    modelgate::CModelExchange exchange;
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    ASSERT_TRUE(exchange.Import(file.string(), 0, triangles.get()));
    ASSERT_TRUE(exchange.Export((dir / "out.stl").string(), triangles.get(), true));
    EXPECT_EQ(dir.read("out.stl"), original);

    // Text round trip: six decimals hold these whole-number coordinates exactly, so the binary
    // written from the reread text equals the original, vertex order and normals included.
    ASSERT_TRUE(exchange.Export((dir / "out.txt.stl").string(), triangles.get(), false));
    modelgate::TrianglesHandle again = modelgate::makeTriangles();
    ASSERT_TRUE(exchange.Import((dir / "out.txt.stl").string(), 0, again.get()));
    ASSERT_TRUE(exchange.Export((dir / "again.stl").string(), again.get(), true));
    EXPECT_EQ(dir.read("again.stl"), original);
}

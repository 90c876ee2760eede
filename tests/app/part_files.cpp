/*
 * Writes and inspects part files for the import and export tests. writeStripStl builds a whole
 * binary STL in memory and writes it in one go: an 80-byte header of spaces, a 4-byte count, then
 * 50 bytes per triangle. binaryStlCount reads back only that count. The STEP and IGES writers
 * build a box or a cylinder with the modelgate test helpers and return whether the write
 * succeeded.
 */
#include "part_files.h"

#include "modelgate/occt_models.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace parttest {

namespace {

// Appends the object's raw bytes, so every field lands in the file exactly as it lies in memory.
void put(std::vector<char>& out, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

void writeStripStl(const std::filesystem::path& file, unsigned triangles)
{
    std::vector<char> bytes(80, ' ');
    // The triangle count fills bytes 80 to 83, right after the header.
    put(bytes, &triangles, 4);
    bytes.reserve(84 + std::size_t{triangles} * 50);
    for (unsigned t = 0; t < triangles; ++t) {
        // Two triangles share each unit square, and squares run 1000 to a row. For t = 2001:
        // column = 1000 % 1000 = 0 and row = 2001 / 2000 = 1.
        const float column = static_cast<float>(t / 2 % 1000);
        const float row = static_cast<float>(t / 2000);
        // Even t takes the lower-left half of the square and odd t the upper-right half; both lie
        // in z = 0 under the +z normal.
        const float cell[2][9] = {{column, row, 0, column + 1, row, 0, column, row + 1, 0},
                                  {column + 1, row, 0, column + 1, row + 1, 0, column, row + 1, 0}};
        const float normal[3] = {0, 0, 1};
        put(bytes, normal, sizeof normal);
        put(bytes, cell[t % 2], sizeof cell[0]);
        // Each record is 12 normal bytes, 36 vertex bytes and this 2-byte attribute: 50 bytes in
        // all.
        const std::uint16_t attributes = 0;
        put(bytes, &attributes, 2);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long long binaryStlCount(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char header[84];
    // A file shorter than 84 bytes gives -1 rather than a count.
    if (!in.read(header, sizeof header)) {
        return -1;
    }
    std::uint32_t count = 0;
    // memcpy reads the count from its byte offset without casting a pointer into the buffer.
    std::memcpy(&count, header + 80, 4);
    return count;
}

bool writeBoxStep(const std::filesystem::path& file, double size)
{
    return modelgate::test::writeStep(modelgate::test::makeBox(size, size, size), file);
}

bool writeBoxIges(const std::filesystem::path& file, double size)
{
    return modelgate::test::writeIges(modelgate::test::makeBox(size, size, size), file);
}

bool writeCylinderStep(const std::filesystem::path& file, double radius, double height)
{
    return modelgate::test::writeStep(modelgate::test::makeCylinder(radius, height), file);
}

}  // namespace parttest

#pragma once

// Part files for the import and export tests: binary STL written here, STEP and IGES
// made with the geometry kernel.

#include <filesystem>
#include <string>

namespace parttest {

// A binary STL of a flat zig-zag strip of the given number of triangles.
void writeStripStl(const std::filesystem::path& file, unsigned triangles);
// The triangle count in a binary STL's header; -1 when the file is too short.
long long binaryStlCount(const std::filesystem::path& file);

bool writeBoxStep(const std::filesystem::path& file, double size);
bool writeBoxIges(const std::filesystem::path& file, double size);
bool writeCylinderStep(const std::filesystem::path& file, double radius, double height);

}  // namespace parttest

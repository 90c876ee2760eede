#pragma once

#include <filesystem>

namespace modelgate::bench {

// A 10 mm plate with holes x holes drilled holes of 3 mm radius at a 10 mm pitch, written as
// STEP. False when the kernel could not build or write it.
bool writePlateWithHoles(int holesPerSide, const std::filesystem::path& file);

}  // namespace modelgate::bench

#pragma once

#include <filesystem>

namespace modelgate::bench {

// A 10 mm plate with holes x holes drilled holes of 3 mm radius at a 10 mm pitch, written as
// STEP. False when the kernel could not build or write it.
bool writePlateWithHoles(int holesPerSide, const std::filesystem::path& file);

// parts separate copies (no shared faces) of a 60 x 90 x 10 mm block with 6 x 9 drilled
// holes: 60 faces of like size each, set out on a grid, written as STEP.
bool writeDrilledBlocks(int parts, const std::filesystem::path& file);

}  // namespace modelgate::bench

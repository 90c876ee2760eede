#pragma once

// A program of long random segments, as text (CR LF each line): feeds to random points of a
// 100 mm square at random depths down to 5 mm, a feed word every 10th line, a G2/G3 of
// radius 5 every 17th line and a drilling cycle block every 1000 lines. A fixed seed makes
// every run draw the same picture.

#include <cstddef>
#include <string>

namespace benchsupport {

std::string randomProgram(std::size_t lines);

}  // namespace benchsupport

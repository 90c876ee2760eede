#pragma once

// The program the open-to-fitted benchmarks open, as text: a finishing pass of the given
// lines (CR LF each). The interpreter benchmark reads the same text, so that the
// interpretation those benchmarks wait for can be measured on its own.

#include <cstddef>
#include <string>

namespace benchsupport {

std::string finishingProgram(std::size_t lines);

}  // namespace benchsupport

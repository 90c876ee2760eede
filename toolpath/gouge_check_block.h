#pragma once

// The gouge-check settings block as the tool-path view keeps it: the stored 64 bytes
// (sixteen 32-bit words, little-endian) with each field brought into the range the check
// accepts. The fields' meaning belongs to the gouge check.

#include "settings/key_table.h"

namespace toolpath {

// Word 1 into 0..2; word 2, when 0, to 1; the float of word 3, when not above 0, to 0.25;
// words 4..12 into 0..1; the double of words 13-14 below 0 to 0 and above 10000 to 9999.9;
// the double of words 15-16, when not above 0, to 0.005 and, when 1 or above, to 0.9999.
settings::OverCutBlock clampGougeCheckBlock(settings::OverCutBlock block);

}  // namespace toolpath

#pragma once

// The numbers the program shows as read-outs: coordinates, distances, lengths, depths and
// times in its query windows, lists, panels and reports. A fixed number of decimals, halves
// rounded away from zero (as FormatNumber rounds), and no minus sign on a value that reads
// as zero: "Z=-0.00" would name a side of zero that the shown value is not on.

#include <string>

namespace app {

// Appends the read-out of value: (2.03125, 4) -> "2.0313", (-0.004, 2) -> "0.00",
// (-0.005, 2) -> "-0.01". Decimals outside 0..9 count as the nearest of them; NaN reads
// as 0 and an infinite value as the largest float of its sign.
void AppendReadOut(std::string& out, double value, int decimals);

std::string ReadOut(double value, int decimals);

}  // namespace app

#pragma once

// Display lists of the axis triad: the X, Y and Z axis lines (50 units long) and the
// letters X, Y and Z (10 units tall, centred on the origin), each 2 pixels wide. The
// caller sets the colour. Built on the current context.

#include <array>

namespace controls {

struct AxisLists {
    std::array<unsigned, 3> axes{};
    std::array<unsigned, 3> letters{};
};

AxisLists buildAxisLists();
void deleteAxisLists(const AxisLists& lists);

}  // namespace controls

// The zoom-window band's outline between two corners.
#include "toolpath/rectangle_outline.h"

#include <gtest/gtest.h>

namespace {

using toolpath::Point3;

// The outline runs p, (p.x, q.y), q, (q.x, p.y). When the corners share x, the second and fourth
// points take their z from the other corner instead, as in (4, 1, 9).
TEST(RectangleOutline, GoesAcrossInYOrInZWhenBothCornersShareX)
{
    struct Case {
        const char* name;
        Point3 p, q;
        std::array<Point3, 4> outline;
    };
    const Case cases[] = {
        {"a band on the screen", {-10, 5, 0}, {30, -20, 0}, {{{-10, 5, 0}, {-10, -20, 0}, {30, -20, 0}, {30, 5, 0}}}},
        {"corners sharing x", {4, 1, 2}, {4, 6, 9}, {{{4, 1, 2}, {4, 1, 9}, {4, 6, 9}, {4, 6, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolpath::rectangleOutline(c.p, c.q), c.outline);
    }
}

}  // namespace

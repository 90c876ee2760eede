#include "support/finishing_program.h"

#include <cstdio>

namespace benchsupport {

// Rows of short feed moves over a surface, 200 long and 1 apart, every 16th move a
// quarter circle of radius 2, after the lines that bring the tool onto the part.
std::string finishingProgram(std::size_t lines)
{
    constexpr double kRowLength = 200.0;
    constexpr double kStep = 0.3;
    constexpr double kArc = 2.0;
    // A line is at most 30 bytes.
    constexpr std::size_t kLineBytes = 30;
    std::string program = "%\r\nO1000\r\nG90 G54 G17\r\nG0 X0 Y0 Z5\r\nG1 Z0 F1200\r\n";
    program.reserve(lines * kLineBytes);
    double x = 0;
    double y = 0;
    char text[64];
    for (std::size_t line = 5; line < lines; ++line) {
        if (line % 16 == 0) {
            x += kArc;
            y += kArc;
            std::snprintf(text, sizeof text, "G3X%.3fY%.3fR%.1f\r\n", x, y, kArc);
        } else {
            x += kStep;
            if (x > kRowLength) {
                x = 0;
                y += 1.0;
            }
            const double z = -static_cast<double>((line * 37) % 500) / 1000.0;
            std::snprintf(text, sizeof text, line % 16 == 1 ? "G1X%.3fY%.3fZ%.3f\r\n" : "X%.3fY%.3fZ%.3f\r\n", x, y, z);
        }
        program += text;
    }
    return program;
}

}  // namespace benchsupport

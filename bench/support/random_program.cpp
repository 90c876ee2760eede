#include "support/random_program.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>

namespace benchsupport {
namespace {

constexpr double kSquare = 100.0;
constexpr double kDeepest = -5.0;
constexpr double kArcRadius = 5.0;
// Chords well inside the arc's diameter, and never so short that start and end meet.
constexpr double kShortestChord = 2.0;
constexpr double kLongestChord = 9.0;
constexpr std::size_t kFeedEvery = 10;
constexpr double kSlowestFeed = 500;
constexpr double kFastestFeed = 3000;
constexpr std::size_t kArcEvery = 17;
constexpr std::size_t kCycleEvery = 1000;
constexpr int kCycleHoles = 3;  // the holes after the cycle's own line, before G80
constexpr std::uint32_t kSeed = 20261214;
constexpr std::size_t kLineBytes = 40;  // a line is at most this long

// mt19937's sequence is the same with every library; the mapping to [0, 1) is ours.
class Draw {
public:
    double unit() { return static_cast<double>(m_engine()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::mt19937 m_engine{kSeed};
};

// An offset of chord length in a random direction from a point, turned back in each axis
// that would leave the square.
double inSquare(double from, double offset)
{
    return from + offset < 0 || from + offset > kSquare ? from - offset : from + offset;
}

}  // namespace

std::string randomProgram(std::size_t lines)
{
    std::string program = "%\r\nO1001\r\nG90 G54 G17\r\nG0 X0 Y0 Z5\r\nG1 Z0 F1200\r\n";
    constexpr std::size_t kHeaderLines = 5;
    program.reserve(lines * kLineBytes);
    Draw draw;
    double x = 0;
    double y = 0;
    bool linear = true;  // whether G1 is the modal motion
    char text[64];
    for (std::size_t line = kHeaderLines; line < lines;) {
        if (line % kCycleEvery == 0 && line + kCycleHoles + 2 <= lines) {
            std::snprintf(text, sizeof text, "G81X%.3fY%.3fZ%.3fR2.F300\r\n", draw.between(0, kSquare),
                          draw.between(0, kSquare), kDeepest);
            program += text;
            for (int hole = 0; hole < kCycleHoles; ++hole) {
                x = draw.between(0, kSquare);
                y = draw.between(0, kSquare);
                std::snprintf(text, sizeof text, "X%.3fY%.3f\r\n", x, y);
                program += text;
            }
            program += "G80\r\n";
            line += kCycleHoles + 2;
            linear = false;
            continue;
        }
        if (line % kArcEvery == 0) {
            const double angle = draw.between(0, 2 * std::numbers::pi);
            const double chord = draw.between(kShortestChord, kLongestChord);
            x = inSquare(x, chord * std::cos(angle));
            y = inSquare(y, chord * std::sin(angle));
            std::snprintf(text, sizeof text, "%sX%.3fY%.3fR%.0f", draw.unit() < 0.5 ? "G2" : "G3", x, y, kArcRadius);
            linear = false;
        } else {
            x = draw.between(0, kSquare);
            y = draw.between(0, kSquare);
            const double z = draw.between(kDeepest, 0);
            const int written = std::snprintf(text, sizeof text, "%sX%.3fY%.3fZ%.3f", linear ? "" : "G1", x, y, z);
            if (line % kFeedEvery == 0) {
                std::snprintf(text + written, sizeof text - static_cast<std::size_t>(written), "F%d",
                              static_cast<int>(draw.between(kSlowestFeed, kFastestFeed)));
            }
            linear = true;
        }
        program += text;
        program += "\r\n";
        ++line;
    }
    return program;
}

}  // namespace benchsupport

#pragma once

// A CAM-style NC program of the size a 3D finishing pass produces: short linear moves
// with coordinates and an occasional feed word, written straight to a file.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace benchprogram {

// One move line of about 20 bytes; i picks the coordinates.
inline void appendMove(std::string& out, std::size_t i)
{
    out += "X";
    out += std::to_string(i % 997) + "." + std::to_string(i % 1000);
    out += "Y-";
    out += std::to_string((i * 7) % 991) + "." + std::to_string((i * 3) % 100);
    if (i % 8 == 0) {
        out += "Z";
        out += std::to_string(i % 50) + ".25";
    }
    if (i % 64 == 0) {
        out += "F1200";
    }
    out += "\r\n";
}

// An arc move with its centre, as a finishing pass writes around corners.
inline void appendArc(std::string& out, std::size_t i)
{
    out += i % 2 == 0 ? "G2X" : "G3X";
    out += std::to_string(i % 997) + "." + std::to_string(i % 1000);
    out += "Y-";
    out += std::to_string((i * 7) % 991) + "." + std::to_string((i * 3) % 100);
    out += "I";
    out += std::to_string(i % 13);
    out += ".5J-";
    out += std::to_string(i % 11);
    out += ".25\r\n";
}

// Writes a program of count lines in all; with arcs every 16th move is an arc.
inline std::size_t writeCamProgramLines(const std::filesystem::path& file, std::size_t count, bool arcs)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    std::string block = "%\r\nO1000 (\xBE\xAB\xBC\xD3\xB9\xA4)\r\nG90 G54 G17\r\n";
    for (std::size_t line = 3; line < count; ++line) {
        if (arcs && line % 16 == 0) {
            appendArc(block, line);
        } else {
            appendMove(block, line);
        }
        if (block.size() > (1 << 20)) {
            std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
    return count;
}

// Writes moves until the file holds at least bytes bytes; returns the number of lines.
inline std::size_t writeCamProgram(const std::filesystem::path& file, std::size_t bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    std::string block;
    std::size_t written = 0;
    std::size_t lines = 0;
    block = "%\r\nO1000 (\xBE\xAB\xBC\xD3\xB9\xA4)\r\nG90 G54 G17\r\n";
    lines = 3;
    while (written + block.size() < bytes) {
        appendMove(block, lines++);
        if (block.size() > (1 << 20)) {
            written += std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    written += std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
    return lines;
}

}  // namespace benchprogram

#pragma once

// The spelling rules that make "g01 x-05" and "G1X-5" the same NC text: ASCII letters
// upper-cased (two-byte GBK characters untouched), spaces removed, and leading zeros of
// a number dropped ("G01" -> "G1", "X-05" -> "X-5"; "X0.5", "G10" and "1.05" stay).

#include <cstddef>
#include <string>
#include <string_view>

namespace nc {

// Rewrites size bytes at data in place and returns the new length (never longer). One
// pass, no allocation: the interpreter applies it to every program line.
std::size_t NormalizeWordInPlace(char* data, std::size_t size);
// The same written to out (room for size bytes; out may be data): a line is copied and
// normalised in one pass.
std::size_t NormalizeWordInto(const char* data, std::size_t size, char* out);
// The same up to the first NUL, which ends a program line: read receives the bytes read
// (size when there was none). Here out may not overlap data: it is written in whole runs.
std::size_t NormalizeLineInto(const char* data, std::size_t size, char* out, std::size_t& read);

std::string NormalizeWord(std::string_view text);

}  // namespace nc

#pragma once

// The free functions over single program lines. A line here is the line's bytes followed
// by CR LF, as every line of a program is handed out; "byte length" counts the CR LF.
// Each function returns a new line, or nothing when its arguments do not fit the line,
// and never changes its input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

// The first NUL, CR or LF in buffer at or after from, or buffer's size: the one place a
// program's text is cut into lines, so a load and a paste split alike, many bytes a step.
std::size_t FindLineBreak(std::string_view buffer, std::size_t from);

// Where TakeNextLine found the next line of a buffer: its text (without line end) and
// the position of the byte the caller continues from, minus one (see TakeNextLine).
struct LineSpan {
    std::string_view text;
    std::size_t last = 0;
};

// The next line of a buffer from position: the bytes up to the first NUL, CR or LF. One
// line end is consumed (CR LF, a lone CR or a lone LF; LF CR ends two lines). The result's
// last is the last consumed byte, or the end of the text when nothing follows, so the
// caller continues at last + 1 and stops when that reaches the text's length: a final
// line break adds no empty line and an unterminated last line is still a line.
LineSpan NextLineSpan(std::string_view buffer, std::size_t position);

// The same, with the line's text followed by CR LF; position moves to the span's last.
std::string TakeNextLine(std::string_view buffer, std::size_t& position);

// Pasted text as it is inserted: up to its first NUL, and without one final line break
// (CR LF, LF or CR), which ends the text's last line and adds none.
std::string_view WithoutFinalLineBreak(std::string_view text);

// length bytes of the line from start, then CR LF; nothing when start < 0,
// start > byte length - 1 or start + length > byte length.
std::optional<std::string> CopySubstringWithCrLf(std::string_view line, int start, int length);

// The same without the CR LF.
std::optional<std::string> CopySubstring(std::string_view line, int start, int length);

// The line without its CR LF, followed by the whole of text.
std::optional<std::string> ReplaceLineEnd(std::string_view line, std::string_view text);

// The line with text inserted after byte column (-1: at the start); column must lie in
// -1 .. byte length - 3 (the last text byte).
std::optional<std::string> InsertTextAfter(std::string_view line, int column, std::string_view text);

}  // namespace editor

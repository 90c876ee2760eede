/*
 * Splits a text buffer into lines at CR, LF, CRLF or a NUL, and builds edited copies of single
 * lines whose last two bytes are taken as the line end. FindLineBreak scans for the break,
 * NextLineSpan and TakeNextLine step over it, and the copy and insert helpers return nullopt
 * rather than reach outside the line.
 */
#include "editor/model/line_strings.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace editor {
namespace {

std::optional<std::string> copyRange(std::string_view line, int start, int length, bool withCrLf)
{
    if (start < 0 || length < 0) {
        return std::nullopt;
    }
    const auto from = static_cast<std::size_t>(start);
    const auto count = static_cast<std::size_t>(length);
    // Example: for "G01\r\n" (5 bytes), start 3 with length 2 gives "\r\n"; start 5, or length 3
    // from start 3, is rejected, as is any range of an empty line.
    if (line.empty() || from > line.size() - 1 || count > line.size() - from) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(count + 2);
    out.append(line.substr(from, count));
    if (withCrLf) {
        out.append("\r\n");
    }
    return out;
}

}  // namespace

std::size_t FindLineBreak(std::string_view buffer, std::size_t from)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Nonzero when some byte of v is zero; XOR with a byte repeated eight times turns that byte's
    // copies into zeros, so one test per character finds CR, LF or NUL.
    auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const char* data = buffer.data();
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes a step where the processor compares them at once (every x86-64 does).
    constexpr std::size_t kWide = sizeof(__m128i);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (i + kWide <= buffer.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i breaks =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)), _mm_cmpeq_epi8(bytes, nul));
        // Each set bit of the mask is a matching byte, and the lowest one is the first match.
        if (const auto hits = static_cast<unsigned>(_mm_movemask_epi8(breaks)); hits != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(hits));
        }
        i += kWide;
    }
#endif
    while (i + 8 <= buffer.size()) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (hasZeroByte(word) | hasZeroByte(word ^ (kOnes * '\r')) | hasZeroByte(word ^ (kOnes * '\n'))) {
            // The word holds a break but not where, so the byte loop below finds it.
            break;
        }
        i += 8;
    }
    // Returns the buffer's size when no break follows from.
    while (i < buffer.size() && data[i] != '\r' && data[i] != '\n' && data[i] != '\0') {
        ++i;
    }
    return i;
}

LineSpan NextLineSpan(std::string_view buffer, std::size_t position)
{
    const std::size_t end = FindLineBreak(buffer, position);
    LineSpan span{buffer.substr(position, end - position), end};
    std::size_t next = end;
    // A CR, an LF, or CR then LF counts as one break; LF then CR makes two.
    if (next < buffer.size() && buffer[next] == '\r') {
        ++next;
    }
    if (next < buffer.size() && buffer[next] == '\n') {
        ++next;
    }
    // The caller continues at last + 1: on the last consumed byte, or on the end of the
    // text (its NUL) when nothing follows the consumed bytes.
    if (next >= buffer.size() || buffer[next] == '\0') {
        // Example: in "AB\r\nCD" from 0 the span is "AB" and last is 3, so the caller goes on at
        // 4; in "AB\r\n" last is 4, the end.
        span.last = next;
    } else {
        span.last = next - 1;
    }
    return span;
}

std::string TakeNextLine(std::string_view buffer, std::size_t& position)
{
    const LineSpan span = NextLineSpan(buffer, position);
    // position is left on the last consumed byte, and the line always ends in CRLF whatever break
    // the buffer had.
    position = span.last;
    std::string line;
    line.reserve(span.text.size() + 2);
    line.append(span.text);
    line.append("\r\n");
    return line;
}

std::string_view WithoutFinalLineBreak(std::string_view text)
{
    // Everything from the first NUL on is dropped, then at most one break.
    text = text.substr(0, text.find('\0'));
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n') || text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string> CopySubstringWithCrLf(std::string_view line, int start, int length)
{
    return copyRange(line, start, length, true);
}

std::optional<std::string> CopySubstring(std::string_view line, int start, int length)
{
    return copyRange(line, start, length, false);
}

std::optional<std::string> ReplaceLineEnd(std::string_view line, std::string_view text)
{
    if (line.size() < 2) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(line.size() - 2 + text.size());
    out.append(line.substr(0, line.size() - 2));
    out.append(text);
    return out;
}

std::optional<std::string> InsertTextAfter(std::string_view line, int column, std::string_view text)
{
    // Column -1 inserts at the start; the largest column puts text just before the last two bytes,
    // so "G1\r\n" with column 1 gives "G1" + text + "\r\n".
    if (column < -1 || line.size() < 2 || static_cast<std::size_t>(column + 1) > line.size() - 2) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(column + 1);
    std::string out;
    out.reserve(line.size() + text.size());
    out.append(line.substr(0, at));
    out.append(text);
    out.append(line.substr(at));
    return out;
}

}  // namespace editor

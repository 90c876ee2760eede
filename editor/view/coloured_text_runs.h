#pragma once

// How the coloured drawing cuts a program line: every ASCII letter, %, # and / is a piece
// of its own in its own colour; any other byte starts a run that goes up to the next such
// byte (or NUL, CR, LF) and keeps the colour set last. Bytes of 128 and above are run
// bytes, so a double-byte character is drawn inside its run, unless its second byte is
// itself a letter: then the run ends before it and the letter is drawn alone.

#include <cstddef>
#include <string_view>

namespace editor {

// The colour table index of a byte with a colour of its own: 0..25 for A..Z in either
// case, 26 %, 27 #, 28 /; -1 for every other byte.
constexpr int letterColourIndex(unsigned char c)
{
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
        return (c | 0x20) - 'a';
    }
    return c == '%' ? 26 : c == '#' ? 27 : c == '/' ? 28 : -1;
}

struct ColouredPiece {
    std::string_view bytes;
    int colour = -1;  // letterColourIndex of a single-byte piece, -1 for a run
};

// The line without trailing CR and LF bytes (a typed LF may end a line's text).
constexpr std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

// Calls visit(piece) for each piece of text in order; visit returns false to stop.
template <class Visit>
void ForEachColouredPiece(std::string_view text, Visit&& visit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int colour = letterColourIndex(static_cast<unsigned char>(text[pos]));
        std::size_t end = pos + 1;
        if (colour < 0) {
            while (end < text.size()) {
                const auto c = static_cast<unsigned char>(text[end]);
                if (c == 0 || c == '\r' || c == '\n' || letterColourIndex(c) >= 0) {
                    break;
                }
                ++end;
            }
        }
        if (!visit(ColouredPiece{text.substr(pos, end - pos), colour})) {
            return;
        }
        pos = end;
    }
}

}  // namespace editor

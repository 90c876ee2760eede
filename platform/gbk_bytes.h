#pragma once

// The byte rules of GBK (code page 936) text, for code that cuts or steps through GBK bytes
// without converting them.

#include <cstddef>
#include <string_view>

namespace platform {

// An inclusive range of byte values.
struct ByteRange {
    unsigned char first;
    unsigned char last;
};
constexpr bool inRange(unsigned char c, ByteRange range) { return c >= range.first && c <= range.last; }

constexpr ByteRange kGbkLeadBytes{0x81, 0xFE};
constexpr ByteRange kGbkTrailBytes{0x40, 0xFE};  // except kGbkNotTrail
constexpr unsigned char kGbkNotTrail = 0x7F;
constexpr ByteRange kGb2312Bytes{0xA1, 0xFE};

// The first byte of a two-byte character.
constexpr bool isGbkLeadByte(unsigned char c) { return inRange(c, kGbkLeadBytes); }
// The second byte of a two-byte character.
constexpr bool isGbkTrailByte(unsigned char c) { return inRange(c, kGbkTrailBytes) && c != kGbkNotTrail; }
// A lead byte followed by a trail byte: one two-byte character.
constexpr bool isGbkPair(unsigned char lead, unsigned char trail)
{
    return isGbkLeadByte(lead) && isGbkTrailByte(trail);
}
// A byte of a GB2312 character (both of its bytes lie in kGb2312Bytes).
constexpr bool isGb2312Byte(unsigned char c) { return inRange(c, kGb2312Bytes); }

// The longest prefix of text with at most maxBytes bytes that does not end between the
// lead and trail byte of a GBK character. Bytes that are not valid GBK count singly.
std::string_view cutGbk(std::string_view text, std::size_t maxBytes);

}  // namespace platform

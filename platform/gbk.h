#pragma once

// GBK (code page 936) text. Engines and files keep GBK bytes; conversion happens only
// at the UI edge. A broken sequence never stops a conversion: each byte that cannot be
// decoded becomes U+FFFD and the rest of the text follows.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string gbkToUtf8(std::string_view gbk);
// Characters that GBK cannot hold become '?'.
std::string utf8ToGbk(std::string_view utf8);

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);

// A GBK lead byte (0x81..0xFE): the first byte of a two-byte character.
constexpr bool isGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The longest prefix of text with at most maxBytes bytes that does not end between the
// lead and trail byte of a GBK character. Bytes that are not valid GBK count singly.
std::string_view cutGbk(std::string_view text, std::size_t maxBytes);

}  // namespace platform

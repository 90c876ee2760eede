#pragma once

// GBK (code page 936) text. Engines and files keep GBK bytes; conversion happens only
// at the UI edge. A broken sequence never stops a conversion: each byte that cannot be
// decoded becomes U+FFFD and the rest of the text follows.

#include "platform/gbk_bytes.h"

#include <QString>

#include <string>
#include <string_view>

namespace platform {

std::string gbkToUtf8(std::string_view gbk);
// Characters that GBK cannot hold become '?'.
std::string utf8ToGbk(std::string_view utf8);

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);
// The same bytes written into out, in place of what it held (in its memory when there is
// room).
void toGbk(const QString& text, std::string& out);

}  // namespace platform

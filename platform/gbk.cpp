#include "platform/gbk.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {
namespace {

// One conversion descriptor per thread and direction; iconv_t is not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from, bool utf8Source)
        : m_cd(iconv_open(to, from)), m_utf8Source(utf8Source)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between GBK and UTF-8");
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; at a byte it cannot convert, appends replacement and skips that byte.
    std::string convert(std::string_view in, std::string_view replacement)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 3 / 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                // EILSEQ or EINVAL (a cut sequence at the end): replace, skip, go on.
                out.append(replacement);
                std::size_t skip = 1;
                const std::size_t length = failedLength(static_cast<unsigned char>(*src));
                while (skip < length && skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) {
                    ++skip;
                }
                src += skip;
                srcLeft -= skip;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    // A UTF-8 character that GBK cannot hold is skipped whole; GBK input one byte at a time.
    std::size_t failedLength(unsigned char lead) const
    {
        if (!m_utf8Source) return 1;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        return 1;
    }

    iconv_t m_cd;
    bool m_utf8Source;
};

}  // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    thread_local Converter converter("UTF-8", "CP936", false);
    return converter.convert(gbk, "\xEF\xBF\xBD");
}

std::string utf8ToGbk(std::string_view utf8)
{
    thread_local Converter converter("CP936", "UTF-8", true);
    return converter.convert(utf8, "?");
}

QString fromGbk(std::string_view gbk)
{
    const std::string utf8 = gbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toGbk(const QString& text)
{
    std::string bytes;
    toGbk(text, bytes);
    return bytes;
}

void toGbk(const QString& text, std::string& out)
{
    // GBK holds ASCII as it is; pasted program text is mostly nothing else. One pass
    // narrows the text a block at a time, noting whether any unit was beyond ASCII, and
    // writes each byte of the result once.
    constexpr qsizetype kBlock = 1024;
    constexpr char16_t kBeyondAscii = 0xff80;
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    char16_t seen = 0;
    std::array<char, kBlock> block{};
    for (qsizetype from = 0; from < text.size(); from += kBlock) {
        const qsizetype count = std::min(kBlock, text.size() - from);
        for (qsizetype i = 0; i < count; ++i) {
            seen |= units[from + i];
            block[static_cast<std::size_t>(i)] = static_cast<char>(units[from + i]);
        }
        out.append(block.data(), static_cast<std::size_t>(count));
    }
    if ((seen & kBeyondAscii) == 0) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out = utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace platform

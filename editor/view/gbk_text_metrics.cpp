/*
 * Measures GBK bytes in one font. The constructor measures all 256 single bytes up front,
 * pairWidth measures a lead and trail pair the first time it is asked for and caches it in
 * m_pairs, and Width sums these over a piece, pairing bytes where GBK forms a pair.
 */
#include "editor/view/gbk_text_metrics.h"

#include "platform/gbk.h"

namespace editor {

GbkTextMetrics::GbkTextMetrics(const QFont& font) : m_metrics(font), m_pairs(65536, -1)
{
    for (int c = 0; c < 256; ++c) {
        // A tab is measured as kTabShownAs so widths match its drawing; bytes from 0x80 up go
        // through the GBK conversion alone.
        const char byte = c == '\t' ? kTabShownAs : static_cast<char>(c);
        m_single[static_cast<std::size_t>(c)] = c < 0x80 ? m_metrics.horizontalAdvance(QChar(byte))
                                                         : m_metrics.horizontalAdvance(platform::fromGbk(std::string_view(&byte, 1)));
    }
}

int GbkTextMetrics::pairWidth(unsigned char lead, unsigned char trail) const
{
    // A reference into the cache, so the measured width is stored for the next call; -1 means not
    // yet measured.
    int& width = m_pairs[static_cast<std::size_t>(lead) * 256 + trail];
    if (width < 0) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        width = m_metrics.horizontalAdvance(platform::fromGbk(std::string_view(bytes, 2)));
    }
    return width;
}

int GbkTextMetrics::Width(std::string_view bytes, bool splitLetterTrails) const
{
    int width = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (platform::isGbkLeadByte(c) && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            // With splitLetterTrails, a lead byte before 'A' counts m_single[lead] plus
            // m_single['A'] rather than one pair; a lead byte at the end of bytes always counts
            // alone.
            if (platform::isGbkPair(c, trail) && !(splitLetterTrails && isAsciiLetter(trail))) {
                width += pairWidth(c, trail);
                ++i;
                continue;
            }
        }
        width += m_single[c];
    }
    return width;
}

}  // namespace editor

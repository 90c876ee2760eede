#pragma once

// Widths of GBK program text in one font, from a table filled as characters first appear,
// so a screen of text is measured without asking the font about every byte.

#include <QFont>
#include <QFontMetrics>

#include <array>
#include <string_view>
#include <vector>

namespace editor {

constexpr bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// What a tab is drawn and measured as: one blank. The text is drawn piece by piece, each
// where the widths before it end; a tab stop would depend on where its piece starts, and
// the text engine would put what follows a tab elsewhere than the caret and the
// selection do.
constexpr char kTabShownAs = ' ';

class GbkTextMetrics {
public:
    explicit GbkTextMetrics(const QFont& font);

    // The width of bytes drawn as one piece of text. With splitLetterTrails, a lead byte
    // followed by an ASCII letter counts alone (the coloured drawing draws the letter by
    // itself); a lone lead byte is as wide as what its drawing shows.
    int Width(std::string_view bytes, bool splitLetterTrails) const;
    int Height() const { return m_metrics.height(); }
    int Ascent() const { return m_metrics.ascent(); }
    const QFontMetrics& Metrics() const { return m_metrics; }

private:
    int pairWidth(unsigned char lead, unsigned char trail) const;

    QFontMetrics m_metrics;
    std::array<int, 256> m_single{};
    mutable std::vector<int> m_pairs;  // by lead * 256 + trail, -1 until measured
};

}  // namespace editor

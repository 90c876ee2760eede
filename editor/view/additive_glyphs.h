#pragma once

// Number runs (digits, sign, point, blank) make up most of an NC program's screen, and at
// every new place in a long program they are new text. Laying each one out with the text
// engine costs more than drawing it. When a font shapes these characters one after another
// exactly as each alone (no kerning, ligature or other context among them), a run's glyphs
// are its characters' own, each placed where the one before it ends; this class finds out
// whether that holds for a font and places such runs.

#include <QFont>
#include <QRawFont>

#include <array>
#include <string_view>

namespace editor {

class AdditiveGlyphs {
public:
    // One glyph of a run: its font, index, place from the run's origin in
    // 1/kGlyphFractions pixels across and whole pixels down from the baseline.
    struct Glyph {
        quint32 glyph = 0;
        int x = 0;  // fractions
        int y = 0;
    };

    // Checks the font: every sequence of three run characters is laid out by the text
    // engine and compared with the characters' own glyphs and advances.
    explicit AdditiveGlyphs(const QFont& font);

    // Whether bytes can be placed here: the font passed the check, the bytes are all run
    // characters and not empty.
    bool Covers(std::string_view bytes) const;

    // The raw font of every glyph placed, and the baseline below the laid-out line's top.
    const QRawFont& Font() const { return m_font; }
    qreal Ascent() const { return m_ascent; }

    // Calls put(Glyph) for each byte in order. Only for bytes it Covers.
    template <class Put>
    void Place(std::string_view bytes, Put&& put) const
    {
        int x = m_start;
        for (const char c : bytes) {
            const Entry& entry = m_entries[static_cast<unsigned char>(c)];
            put(Glyph{entry.glyph, x, entry.y});
            x += entry.advance;
        }
    }

private:
    struct Entry {
        bool known = false;
        quint32 glyph = 0;
        int advance = 0;  // fractions
        int y = 0;
    };
    bool check(const QFont& font);

    bool m_additive = false;
    QRawFont m_font;
    qreal m_ascent = 0;
    int m_start = 0;
    std::array<Entry, 256> m_entries{};
};

}  // namespace editor

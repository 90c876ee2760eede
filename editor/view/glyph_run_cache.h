#pragma once

// Shaped GBK program text in one font, kept from paint to paint: a screen of an NC
// program repeats the same letters and numbers, and shaping each piece again for every
// paint costs more than drawing its glyphs. A piece is drawn exactly as drawing its text
// with the font would draw it.

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <string>
#include <string_view>
#include <unordered_map>

class QPainter;
class QPoint;

namespace editor {

class GlyphRunCache {
public:
    explicit GlyphRunCache(const QFont& font) : m_font(font) {}

    // Draws the bytes (GBK) with their baseline starting at origin, in the painter's pen.
    void Draw(QPainter& painter, QPoint origin, std::string_view bytes);

private:
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal ascent = 0;  // the shaped line's baseline below its top
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const Shaped& shaped(std::string_view bytes);

    // A screen holds a few hundred distinct pieces; the cache starts over when it has
    // grown far past that, so a long scroll through a program cannot grow it for ever.
    static constexpr std::size_t kMaxPieces = 8192;

    QFont m_font;
    std::unordered_map<std::string, Shaped, Hash, std::equal_to<>> m_pieces;
};

}  // namespace editor

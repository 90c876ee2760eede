#pragma once

// Shaped GBK program text in one font, kept from paint to paint: a screen of an NC
// program repeats the same letters and numbers, and shaping each piece again for every
// paint costs more than drawing its glyphs. A piece is drawn exactly as drawing its text
// with the font would draw it, or put together from glyph blocks where that gives the same
// pixels (see row_strip.h).

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRawFont>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPoint;

namespace editor {

class AdditiveGlyphs;
class GlyphAtlas;
class RowStrip;

class GlyphRunCache {
public:
    explicit GlyphRunCache(const QFont& font);
    ~GlyphRunCache();

    // Draws the bytes (GBK) with their baseline starting at origin, in the painter's pen.
    void Draw(QPainter& painter, QPoint origin, std::string_view bytes);

    // A paint that composes starts on a device of format with a painter's hints.
    void NewPaint(QImage::Format format, QPainter::RenderHints hints);
    // Puts the bytes' glyphs into the strip's current row as Draw would draw them in
    // colour over background, inside [zoneLeft, zoneRight) (where that background is):
    // false when they cannot all be put so (the row must be drawn instead).
    bool Compose(RowStrip& strip, QPoint origin, std::string_view bytes, const QColor& colour, const QColor& background,
                 int zoneLeft, int zoneRight);
    // The background as the device stores it.
    quint32 Pixel(const QColor& background);

private:
    // A glyph's place from the piece's origin: x + fraction / kGlyphFractions across, y down.
    struct Placed {
        int font = 0;  // in m_fonts
        quint32 glyph = 0;
        int x = 0;
        int fraction = 0;
        int y = 0;
    };
    struct Shaped {
        // Laid out by the text engine only when drawn: a piece placed from its
        // characters' own glyphs is composed without them.
        QList<QGlyphRun> runs;
        bool laidOut = false;
        qreal ascent = 0;  // the shaped line's baseline below its top
        // The glyphs in drawing order, when all of them sit on whole rows of pixels and
        // nothing else (an underline) is drawn; else copyable is false.
        std::vector<Placed> placed;
        bool copyable = false;
    };
    int fontSlot(const QRawFont& font);
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Made at the first piece: checking the font lays out text.
    const AdditiveGlyphs& additive();
    // Calls visit(Placed) for each glyph of bytes that additive() covers.
    template <class Visit>
    void placeAdditive(std::string_view bytes, Visit&& visit);
    Shaped& shaped(std::string_view bytes);
    Shaped layOut(std::string_view bytes);
    Shaped& laidOut(std::string_view bytes);

    // A screen holds a few hundred distinct pieces; the cache starts over when it has
    // grown far past that, so a long scroll through a program cannot grow it for ever.
    static constexpr std::size_t kMaxPieces = 8192;

    QFont m_font;
    std::vector<QRawFont> m_fonts;  // of the shaped runs, numbered for the atlas
    std::unique_ptr<GlyphAtlas> m_atlas;
    std::unique_ptr<AdditiveGlyphs> m_additive;  // made at the first piece
    int m_additiveSlot = -1;  // its font's in m_fonts, once placed from
    std::unordered_map<std::string, Shaped, Hash, std::equal_to<>> m_pieces;
};

}  // namespace editor

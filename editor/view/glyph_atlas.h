#pragma once

// Glyphs as Qt draws them on a widget, in one colour over one background and at one
// fraction of a pixel across, kept as small blocks of pixels. Every pixel a glyph's
// drawing can touch lies in its block, so a row whose glyphs' blocks do not overlap can be
// put together by copying blocks: each pixel is then what blending that one glyph over
// the background gives, as Qt's own drawing would give it.

#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace editor {

// Fractions of a pixel a glyph's position is given in (Qt's fixed-point positions).
constexpr int kGlyphFractions = 64;

// A glyph's block relative to its pen position (left end of the baseline) rounded down.
struct GlyphCell {
    int left = 0;
    int top = 0;
    int width = 0;  // 0: the glyph draws nothing
    int height = 0;
    std::size_t pixels = 0;  // the first of width * height pixels, row by row, in the pool
};

class GlyphAtlas {
public:
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A paint starts on a device of format with a painter's hints; blocks made for others
    // are dropped.
    void NewPaint(QImage::Format format, QPainter::RenderHints hints);

    // The blocks of the font numbered fontSlot in colour over background, which the glyphs
    // of a piece share.
    std::size_t Page(int fontSlot, const QColor& colour, const QColor& background);
    // The block on page of glyph of font (page's font) at fraction / kGlyphFractions of a
    // pixel right of a whole pixel; null when the glyph cannot be kept as a block (its ink
    // reaches past the area measured) or the paint has made as many blocks as it may.
    const GlyphCell* Cell(std::size_t page, const QRawFont& font, quint32 glyph, int fraction);
    const quint32* Pixels(const GlyphCell& cell) const { return m_pool.data() + cell.pixels; }

    // The background as the device stores it after a fill with it.
    quint32 Pixel(const QColor& background);

private:
    // Where a glyph is drawn on its canvas, and every pixel its drawing touches.
    struct Ink {
        QPoint pen;  // the whole pixels of the pen position
        qreal fraction = 0;  // and the fraction right of them
        QSize canvas;
        QRect box;  // relative to the canvas; empty: nothing drawn
        bool usable = false;
    };
    struct Blocks {
        int font = 0;
        QColor colour;
        QColor background;
        // By glyph the index + 1 of its entry in fractions (0: none yet); there by fraction
        // 0 when not made yet, -1 when unusable, else the cell's index + 1.
        std::vector<int> glyphs;
        std::vector<std::array<int, kGlyphFractions>> fractions;
    };
    const Ink& ink(const QRawFont& font, int fontSlot, quint32 glyph, int fraction);
    QImage render(const QRawFont& font, quint32 glyph, const Ink& where, const QColor& colour, const QColor& background);
    void clear();

    // Blocks of a screen's glyphs in its colours take a few hundred kilobytes; the atlas
    // starts over past 4 MB, so text in many characters and colours cannot grow it for ever.
    static constexpr std::size_t kMaxPoolPixels = std::size_t{1} << 20;
    // Making a block takes a few widget paints: a paint makes this many at most and leaves
    // the rest to Qt's drawing, so a first screen in a new font or colours is not delayed.
    static constexpr int kCellsPerPaint = 64;

    class GlyphPainter;
    std::unique_ptr<GlyphPainter> m_painter;
    QImage::Format m_format = QImage::Format_Invalid;
    QPainter::RenderHints m_hints;
    int m_cellsMade = 0;  // in this paint
    std::unordered_map<quint64, Ink> m_ink;  // by (font slot << 32 | glyph) * kGlyphFractions + fraction
    std::vector<Blocks> m_pages;
    struct PageKey {
        quint64 colour = 0;
        quint64 background = 0;
        int font = 0;
        bool operator==(const PageKey&) const = default;
    };
    struct PageKeyHash {
        std::size_t operator()(const PageKey& key) const
        {
            return qHashMulti(0, key.colour, key.background, key.font);
        }
    };
    std::unordered_map<PageKey, std::size_t, PageKeyHash> m_pageIndex;
    std::optional<std::pair<PageKey, std::size_t>> m_lastPage;  // the page asked for last
    std::vector<GlyphCell> m_cells;
    std::vector<quint32> m_pool;
    std::unordered_map<quint64, quint32> m_backgrounds;  // by QRgba64
};

}  // namespace editor

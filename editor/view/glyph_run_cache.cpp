/*
 * Shapes GBK byte pieces in one font once and keeps them by their bytes, either to draw with Qt or
 * to compose from glyph blocks. shaped() finds or makes a piece. Pieces the AdditiveGlyphs placer
 * covers are placed straight from their characters' glyphs. Others go through a one-line
 * QTextLayout, whose runs become Placed entries when every glyph sits on a whole pixel row and a
 * whole 64th of a pixel across. Draw needs Qt runs, which laidOut() adds to a placed piece on
 * first use. Compose needs NewPaint first, which makes the atlas.
 */
#include "editor/view/glyph_run_cache.h"

#include "editor/view/additive_glyphs.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/glyph_atlas.h"
#include "editor/view/row_strip.h"

#include "platform/gbk.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

// All-ASCII bytes are decoded as Latin-1, skipping the GBK decoder. Any byte at or above 0x80
// sends the whole piece through platform::fromGbk. The replace pass runs only when a tab was seen.
QString decode(std::string_view bytes)
{
    bool single = true;
    bool tab = false;
    for (const char c : bytes) {
        single = single && static_cast<unsigned char>(c) < 0x80;
        tab = tab || c == '\t';
    }
    QString text = single ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())) : platform::fromGbk(bytes);
    if (tab) {
        text.replace(QLatin1Char('\t'), QLatin1Char(kTabShownAs));
    }
    return text;
}

bool whole(qreal value) { return value == std::floor(value); }

}  // namespace

GlyphRunCache::GlyphRunCache(const QFont& font) : m_font(font) {}

GlyphRunCache::~GlyphRunCache() = default;

// A slot is an index into m_fonts, which only grows, so a slot given to the atlas keeps naming the
// same font. Lookup is a linear search by QRawFont equality.
int GlyphRunCache::fontSlot(const QRawFont& font)
{
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (found != m_fonts.end()) {
        return static_cast<int>(found - m_fonts.begin());
    }
    m_fonts.push_back(font);
    return static_cast<int>(m_fonts.size()) - 1;
}

GlyphRunCache::Shaped GlyphRunCache::layOut(std::string_view bytes)
{
    QTextLayout layout(decode(bytes), m_font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped shape;
    shape.runs = layout.glyphRuns();
    shape.laidOut = true;
    shape.ascent = line.isValid() ? line.ascent() : 0;
    shape.copyable = true;
    for (const QGlyphRun& run : shape.runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Decorations are drawn apart from the glyphs, and index and position lists of different
        // lengths cannot be paired, so such a piece is never composed.
        if (run.overline() || run.underline() || run.strikeOut() || glyphs.size() != positions.size()) {
            shape.copyable = false;
            break;
        }
        const int font = fontSlot(run.rawFont());
        for (qsizetype i = 0; i < glyphs.size() && shape.copyable; ++i) {
            // Where Draw puts the glyph, relative to the origin: Qt's positions are in
            // fixed point, so a whole number of fractions, unless the font is odd.
            const qreal fractions = positions[i].x() * kGlyphFractions;
            const qreal y = positions[i].y() - shape.ascent;
            shape.copyable = whole(fractions) && whole(y);
            // The floor keeps fraction in [0, kGlyphFractions) even left of the origin. x = 12.25
            // gives fractions 784, x 12 and fraction 16; x = -0.25 gives fractions -16, x -1 and
            // fraction 48.
            const auto x = static_cast<int>(std::floor(positions[i].x()));
            shape.placed.push_back({font, glyphs[i], x, static_cast<int>(fractions) - x * kGlyphFractions, static_cast<int>(y)});
        }
    }
    if (!shape.copyable) {
        shape.placed.clear();
    }
    return shape;
}

const AdditiveGlyphs& GlyphRunCache::additive()
{
    if (!m_additive) {
        m_additive = std::make_unique<AdditiveGlyphs>(m_font);
    }
    return *m_additive;
}

template <class Visit>
void GlyphRunCache::placeAdditive(std::string_view bytes, Visit&& visit)
{
    // The additive font's slot is looked up once and kept for every later piece.
    if (m_additiveSlot < 0) {
        m_additiveSlot = fontSlot(m_additive->Font());
    }
    const int font = m_additiveSlot;
    m_additive->Place(bytes, [&](const AdditiveGlyphs::Glyph& glyph) {
        // glyph.x is in fractions of a pixel, split as layOut splits positions: -10 gives x -1 and
        // fraction 54, and 200 gives x 3 and fraction 8.
        const auto x = static_cast<int>(std::floor(static_cast<double>(glyph.x) / kGlyphFractions));
        visit(Placed{font, glyph.glyph, x, glyph.x - x * kGlyphFractions, glyph.y});
    });
}

GlyphRunCache::Shaped& GlyphRunCache::shaped(std::string_view bytes)
{
    if (const auto found = m_pieces.find(bytes); found != m_pieces.end()) {
        return found->second;
    }
    // The whole cache is dropped at kMaxPieces, not one entry, so a Shaped reference is only good
    // until the next call.
    if (m_pieces.size() >= kMaxPieces) {
        m_pieces.clear();
    }
    // Covered pieces skip the text engine: runs stay empty and laidOut false until Draw asks for
    // them.
    if (!additive().Covers(bytes)) {
        return m_pieces.emplace(std::string(bytes), layOut(bytes)).first->second;
    }
    Shaped shape;
    shape.ascent = m_additive->Ascent();
    shape.copyable = true;
    shape.placed.reserve(bytes.size());
    placeAdditive(bytes, [&](const Placed& glyph) { shape.placed.push_back(glyph); });
    return m_pieces.emplace(std::string(bytes), std::move(shape)).first->second;
}

GlyphRunCache::Shaped& GlyphRunCache::laidOut(std::string_view bytes)
{
    Shaped& shape = shaped(bytes);
    // Only the runs come from the full layout; placed, copyable and the additive ascent are kept.
    if (!shape.laidOut) {
        Shaped full = layOut(bytes);
        shape.runs = std::move(full.runs);
        shape.laidOut = true;
    }
    return shape;
}

void GlyphRunCache::NewPaint(QImage::Format format, QPainter::RenderHints hints)
{
    // The atlas is made at the first composing paint. Pixel and Compose use m_atlas unchecked, so
    // NewPaint must come first.
    if (!m_atlas) {
        m_atlas = std::make_unique<GlyphAtlas>();
    }
    m_atlas->NewPaint(format, hints);
}

quint32 GlyphRunCache::Pixel(const QColor& background) { return m_atlas->Pixel(background); }

bool GlyphRunCache::Compose(RowStrip& strip, QPoint origin, std::string_view bytes, const QColor& colour,
                            const QColor& background, int zoneLeft, int zoneRight)
{
    int pageFont = -1;
    std::size_t page = 0;
    // The atlas page is fetched again only when the font slot changes from one glyph to the next.
    const auto put = [&](const Placed& glyph) {
        if (glyph.font != pageFont) {
            pageFont = glyph.font;
            page = m_atlas->Page(glyph.font, colour, background);
        }
        const GlyphCell* cell = m_atlas->Cell(page, m_fonts[static_cast<std::size_t>(glyph.font)], glyph.glyph, glyph.fraction);
        // A null cell or a refused Put makes the piece fall back to drawing.
        return cell != nullptr &&
               strip.Put(*cell, m_atlas->Pixels(*cell), origin + QPoint(glyph.x, glyph.y), zoneLeft, zoneRight);
    };
    // Number runs are placed straight from their characters' glyphs: at a new place in a
    // program nearly every one is new text, which a cache entry would only be made for.
    if (additive().Covers(bytes)) {
        bool all = true;
        // After the first failure, && skips put for the remaining glyphs, so no more blocks are
        // made.
        placeAdditive(bytes, [&](const Placed& glyph) { all = all && put(glyph); });
        return all;
    }
    const Shaped& shape = shaped(bytes);
    return shape.copyable && std::all_of(shape.placed.begin(), shape.placed.end(), put);
}

void GlyphRunCache::Draw(QPainter& painter, QPoint origin, std::string_view bytes)
{
    const Shaped& shape = laidOut(bytes);
    // The origin is on the baseline, while run positions count from the line's top.
    const QPointF topLeft(origin.x(), origin.y() - shape.ascent);
    for (const QGlyphRun& run : shape.runs) {
        painter.drawGlyphRun(topLeft, run);
    }
}

}  // namespace editor

#include "editor/view/glyph_atlas.h"

#include <QGlyphRun>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

// Space around a glyph's outline on its canvas: antialiasing reaches a pixel or so past
// the outline, and ink that touches the canvas's edge may reach further.
constexpr int kCanvasMargin = 4;

// The pixels of image that differ from background (empty when none does).
QRect changedBox(const QImage& image, quint32 background)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// Draws one glyph through a widget's paint, never shown: Qt draws text on a widget with
// the font's own glyph format (subpixel antialiasing where the desktop asks for it),
// which drawing into an image would not use.
class GlyphAtlas::GlyphPainter final : public QWidget {
public:
    GlyphPainter() { setAttribute(Qt::WA_DontShowOnScreen); }

    void Draw(QImage& canvas, const QGlyphRun& run, const QColor& colour, QPainter::RenderHints hints)
    {
        m_run = &run;
        m_colour = colour;
        m_hints = hints;
        resize(canvas.size());
        render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
        m_run = nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_run == nullptr) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(m_hints, true);
        painter.setPen(m_colour);
        painter.drawGlyphRun(QPointF(0, 0), *m_run);
    }

private:
    const QGlyphRun* m_run = nullptr;
    QColor m_colour;
    QPainter::RenderHints m_hints;
};

GlyphAtlas::GlyphAtlas() = default;

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::NewPaint(QImage::Format format, QPainter::RenderHints hints)
{
    m_cellsMade = 0;
    if (format != m_format || hints != m_hints) {
        clear();
        m_format = format;
        m_hints = hints;
    }
}

void GlyphAtlas::clear()
{
    m_ink.clear();
    m_pages.clear();
    m_pageIndex.clear();
    m_lastPage.reset();
    m_cells.clear();
    m_pool.clear();
    m_backgrounds.clear();
}

quint32 GlyphAtlas::Pixel(const QColor& background)
{
    const quint64 key = background.rgba64();
    if (const auto found = m_backgrounds.find(key); found != m_backgrounds.end()) {
        return found->second;
    }
    QImage one(1, 1, m_format);
    {
        QPainter painter(&one);
        painter.fillRect(one.rect(), background);
    }
    const quint32 pixel = reinterpret_cast<const quint32*>(one.constScanLine(0))[0];
    m_backgrounds.emplace(key, pixel);
    return pixel;
}

QImage GlyphAtlas::render(const QRawFont& font, quint32 glyph, const Ink& where, const QColor& colour, const QColor& background)
{
    QImage canvas(where.canvas, m_format);
    {
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), background);
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(where.pen) + QPointF(where.fraction, 0)});
    if (!m_painter) {
        m_painter = std::make_unique<GlyphPainter>();
    }
    m_painter->Draw(canvas, run, colour, m_hints);
    return canvas;
}

const GlyphAtlas::Ink& GlyphAtlas::ink(const QRawFont& font, int fontSlot, quint32 glyph, int fraction)
{
    const quint64 key = ((static_cast<quint64>(fontSlot) << 32) | glyph) * kGlyphFractions + static_cast<quint64>(fraction);
    if (const auto found = m_ink.find(key); found != m_ink.end()) {
        return found->second;
    }
    Ink ink;
    const QRectF bounds = font.boundingRect(glyph);
    const int left = static_cast<int>(std::floor(bounds.left()));
    const int top = static_cast<int>(std::floor(bounds.top()));
    const int right = static_cast<int>(std::ceil(bounds.right()));
    const int bottom = static_cast<int>(std::ceil(bounds.bottom()));
    ink.pen = QPoint(kCanvasMargin - left, kCanvasMargin - top);
    ink.fraction = static_cast<qreal>(fraction) / kGlyphFractions;
    // A pixel more across for the fraction.
    ink.canvas = QSize(right - left + 1 + 2 * kCanvasMargin, bottom - top + 2 * kCanvasMargin);
    // Dark on light and light on dark: a pixel the glyph covers at all changes in one of them.
    ink.box = changedBox(render(font, glyph, ink, Qt::black, Qt::white), Pixel(Qt::white)) |
              changedBox(render(font, glyph, ink, Qt::white, Qt::black), Pixel(Qt::black));
    ink.usable = ink.box.isEmpty() || QRect(QPoint(1, 1), ink.canvas - QSize(2, 2)).contains(ink.box);
    return m_ink.emplace(key, ink).first->second;
}

std::size_t GlyphAtlas::Page(int fontSlot, const QColor& colour, const QColor& background)
{
    const PageKey key{colour.rgba64(), background.rgba64(), fontSlot};
    // A letter's number runs follow it in its colour: most pieces ask for the page the
    // piece before them did.
    if (m_lastPage && m_lastPage->first == key) {
        return m_lastPage->second;
    }
    auto found = m_pageIndex.find(key);
    if (found == m_pageIndex.end()) {
        m_pages.push_back(Blocks{fontSlot, colour, background, {}, {}});
        found = m_pageIndex.emplace(key, m_pages.size() - 1).first;
    }
    m_lastPage.emplace(key, found->second);
    return found->second;
}

const GlyphCell* GlyphAtlas::Cell(std::size_t page, const QRawFont& font, quint32 glyph, int fraction)
{
    Blocks& blocks = m_pages[page];
    if (glyph >= blocks.glyphs.size()) {
        blocks.glyphs.resize(static_cast<std::size_t>(glyph) + 1, 0);
    }
    int& entry = blocks.glyphs[glyph];
    if (entry == 0) {
        blocks.fractions.emplace_back();
        blocks.fractions.back().fill(0);
        entry = static_cast<int>(blocks.fractions.size());
    }
    int& at = blocks.fractions[static_cast<std::size_t>(entry - 1)][static_cast<std::size_t>(fraction)];
    if (at != 0) {
        return at > 0 ? &m_cells[static_cast<std::size_t>(at - 1)] : nullptr;
    }
    if (m_cellsMade >= kCellsPerPaint) {
        return nullptr;
    }
    if (m_pool.size() > kMaxPoolPixels) {
        // Starting over leaves this paint's blocks to Qt's drawing (and the pages its
        // pieces hold to the next one).
        m_pool.clear();
        m_cells.clear();
        for (Blocks& each : m_pages) {
            each.glyphs.clear();
            each.fractions.clear();
        }
        m_cellsMade = kCellsPerPaint;
        return nullptr;
    }
    ++m_cellsMade;
    const int fontSlot = blocks.font;
    const QColor colour = blocks.colour;
    const QColor background = blocks.background;
    const Ink& where = ink(font, fontSlot, glyph, fraction);
    if (!where.usable) {
        at = -1;
        return nullptr;
    }
    GlyphCell cell;
    if (!where.box.isEmpty()) {
        const QImage drawn = render(font, glyph, where, colour, background);
        const QRect changed = changedBox(drawn, Pixel(background));
        if (!changed.isEmpty() && !where.box.contains(changed)) {
            at = -1;
            return nullptr;
        }
        cell.left = where.box.left() - where.pen.x();
        cell.top = where.box.top() - where.pen.y();
        cell.width = where.box.width();
        cell.height = where.box.height();
        cell.pixels = m_pool.size();
        for (int y = where.box.top(); y <= where.box.bottom(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(drawn.constScanLine(y)) + where.box.left();
            m_pool.insert(m_pool.end(), line, line + cell.width);
        }
    }
    m_cells.push_back(cell);
    at = static_cast<int>(m_cells.size());
    return &m_cells.back();
}

}  // namespace editor

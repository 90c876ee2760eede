#include "editor/view/glyph_run_cache.h"

#include "platform/gbk.h"

#include <QPainter>
#include <QTextLayout>

namespace editor {
namespace {

QString decode(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return platform::fromGbk(bytes);
        }
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

const GlyphRunCache::Shaped& GlyphRunCache::shaped(std::string_view bytes)
{
    if (const auto found = m_pieces.find(bytes); found != m_pieces.end()) {
        return found->second;
    }
    if (m_pieces.size() >= kMaxPieces) {
        m_pieces.clear();
    }
    QTextLayout layout(decode(bytes), m_font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped shape;
    shape.runs = layout.glyphRuns();
    shape.ascent = line.isValid() ? line.ascent() : 0;
    return m_pieces.emplace(std::string(bytes), std::move(shape)).first->second;
}

void GlyphRunCache::Draw(QPainter& painter, QPoint origin, std::string_view bytes)
{
    const Shaped& shape = shaped(bytes);
    const QPointF topLeft(origin.x(), origin.y() - shape.ascent);
    for (const QGlyphRun& run : shape.runs) {
        painter.drawGlyphRun(topLeft, run);
    }
}

}  // namespace editor

#include "editor/view/row_strip.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace editor {
namespace {

// The bits Qt's white fill in the XOR raster operation flips in pixels of format, found by
// doing it; 0 when some pixel does not come out as its bits flipped by one mask.
quint32 xorMask(QImage::Format format)
{
    const quint32 probes[] = {0xff000000u, 0xff5a3c96u, 0xffffffffu, 0xff0f80f0u};
    quint32 mask = 0;
    for (const quint32 probe : probes) {
        QImage one(1, 1, format);
        *reinterpret_cast<quint32*>(one.scanLine(0)) = probe;
        {
            QPainter painter(&one);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(one.rect(), Qt::white);
        }
        const quint32 flipped = *reinterpret_cast<const quint32*>(one.constScanLine(0)) ^ probe;
        if (flipped == 0 || (mask != 0 && flipped != mask)) {
            return 0;
        }
        mask = flipped;
    }
    return mask;
}

// Pixels [from, to) of a line set to pixel. The C library's wide fill is the 32-bit fill
// written for long runs (string stores where the processor has them): about twice as fast
// over a screen's rows as a plain loop, and a paint fills every row it shows.
void fillPixels(quint32* from, quint32* to, quint32 pixel)
{
    static_assert(sizeof(wchar_t) == sizeof(quint32));
    if (to > from) {
        std::wmemset(reinterpret_cast<wchar_t*>(from), static_cast<wchar_t>(pixel), static_cast<std::size_t>(to - from));
    }
}

// A glyph's line of pixels, a few of them, each flipped by flip (0: as they are): moved
// four at a time, the last four ending at the run's end (overlapping those before), in
// place rather than by a call. Flipping as they are moved, not after, never reads back
// pixels just written across two stores (a stall on every line).
inline void moveFour(quint32* to, const quint32* from, quint32 flip)
{
    constexpr int kStep = 4;
    quint32 four[kStep];
    std::memcpy(four, from, sizeof four);
    for (quint32& pixel : four) {
        pixel ^= flip;
    }
    std::memcpy(to, four, sizeof four);
}

inline void copyShortRun(quint32* to, const quint32* from, int count, quint32 flip)
{
    constexpr int kStep = 4;
    if (count < kStep) {
        for (int x = 0; x < count; ++x) {
            to[x] = from[x] ^ flip;
        }
        return;
    }
    for (int x = 0; x + kStep < count; x += kStep) {
        moveFour(to + x, from + x, flip);
    }
    moveFour(to + count - kStep, from + count - kStep, flip);
}

}  // namespace

bool RowStrip::CanWrite(const QPainter& painter, QImage::Format& format)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (engine == nullptr || device == nullptr || engine->type() != QPaintEngine::Raster ||
        device->devType() != QInternal::Widget || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || painter.hasClipping()) {
        return false;
    }
    const QPaintDevice* pixels = engine->paintDevice();
    if (pixels == nullptr || pixels->devType() != QInternal::Image || pixels->devicePixelRatio() != 1.0 ||
        device->devicePixelRatio() != 1.0) {
        return false;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy())) {
        return false;
    }
    format = static_cast<const QImage*>(pixels)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

void RowStrip::Start(QPainter& painter, const QRegion& exposed, int lineHeight)
{
    // The raster engine draws straight into the image, one operation after the other:
    // pixels written between two of them are as if drawn there.
    m_image = static_cast<QImage*>(painter.paintEngine()->paintDevice());
    m_offset = QPoint(static_cast<int>(painter.deviceTransform().dx()), static_cast<int>(painter.deviceTransform().dy()));
    m_bounds = m_image->rect().translated(-m_offset);
    // Not bits(): that would detach the image from the painter drawing on it.
    m_bits = const_cast<uchar*>(m_image->constBits());
    m_stride = m_image->bytesPerLine();
    m_exposed.clear();
    for (const QRect& piece : exposed) {
        const QRect inside = piece.intersected(m_bounds);
        if (!inside.isEmpty()) {
            m_exposed.push_back(inside);
        }
    }
    if (m_image->format() != m_xorFormat) {
        m_xorFormat = m_image->format();
        m_xorMask = xorMask(m_xorFormat);
    }
    m_lineHeight = lineHeight;
    m_begun = false;
    m_rowTop = 0;
}

void RowStrip::BeginRow(int top)
{
    m_begun = true;
    m_rowTop = top;
    m_inkRight = INT_MIN;
    m_invertLeft = 0;
    m_invertRight = 0;
    m_rowClips.clear();
    const QRect row(m_bounds.left(), top, m_bounds.width(), m_lineHeight);
    for (const QRect& piece : m_exposed) {
        const QRect clip = piece.intersected(row);
        if (!clip.isEmpty()) {
            m_rowClips.push_back(clip);
        }
    }
}

void RowStrip::Fill(int left, int right, quint32 pixel)
{
    const quint32 inverted = pixel ^ m_xorMask;
    for (const QRect& clip : m_rowClips) {
        const int from = std::max(left, clip.left());
        const int to = std::min(right, clip.right() + 1);
        if (to <= from) {
            continue;
        }
        const int flipFrom = std::clamp(m_invertLeft, from, to);
        const int flipTo = std::clamp(m_invertRight, flipFrom, to);
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            quint32* pixels = line(y);
            fillPixels(pixels + from, pixels + flipFrom, pixel);
            fillPixels(pixels + flipFrom, pixels + flipTo, inverted);
            fillPixels(pixels + flipTo, pixels + to, pixel);
        }
    }
}

bool RowStrip::Put(const GlyphCell& cell, const quint32* pixels, QPoint pen, int zoneLeft, int zoneRight)
{
    if (cell.width == 0) {
        return true;
    }
    const int left = pen.x() + cell.left;
    const int top = pen.y() + cell.top;
    const int right = left + cell.width;
    const int bottom = top + cell.height;
    if (!m_begun || top < m_rowTop || bottom > m_rowTop + m_lineHeight || left < zoneLeft || right > zoneRight ||
        left < m_inkRight) {
        return false;
    }
    m_inkRight = right;
    for (const QRect& rowClip : m_rowClips) {
        const int fromX = std::max(left, rowClip.left());
        const int toX = std::min(right, rowClip.right() + 1);
        const int fromY = std::max(top, rowClip.top());
        const int toY = std::min(bottom, rowClip.bottom() + 1);
        if (fromX >= toX || fromY >= toY) {
            continue;
        }
        const int width = toX - fromX;
        const int flipFrom = std::clamp(m_invertLeft - fromX, 0, width);
        const int flipTo = std::clamp(m_invertRight - fromX, flipFrom, width);
        const quint32* from = pixels + static_cast<std::ptrdiff_t>(fromY - top) * cell.width + (fromX - left);
        const bool flipNone = flipFrom == flipTo;
        const bool flipAll = flipFrom == 0 && flipTo == width;
        for (int y = fromY; y < toY; ++y, from += cell.width) {
            quint32* to = line(y) + fromX;
            if (flipNone || flipAll) {
                copyShortRun(to, from, width, flipAll ? m_xorMask : 0);
                continue;
            }
            // A glyph the selection's edge cuts.
            for (int x = 0; x < width; ++x) {
                to[x] = from[x] ^ (x >= flipFrom && x < flipTo ? m_xorMask : 0);
            }
        }
    }
    return true;
}

void RowStrip::InvertInRow(int left, int right)
{
    m_invertLeft = left;
    m_invertRight = right;
}

}  // namespace editor

#pragma once

// Rows of the editor's screen put together from glyph blocks (see glyph_atlas.h) straight
// in the pixels of the image a paint draws on, inside the paint's region only. A row takes
// a block only where the block's pixels are all the row's: inside the row, over the
// background it was made over, clear of the blocks before it. Qt would blend such a
// glyph over that background to the very same pixels; copying them is several times faster.

#include "editor/view/glyph_atlas.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <vector>

class QPainter;

namespace editor {

class RowStrip {
public:
    // Whether painter paints a widget on a raster image of 32-bit pixels, moved by whole
    // pixels and unscaled, painting over: then rows written in its pixels are what Qt
    // would draw. format: the image's.
    static bool CanWrite(const QPainter& painter, QImage::Format& format);

    // Starts a paint on painter (CanWrite) whose region (the only pixels it may change) is
    // exposed, in the painter's coordinates; rows are lineHeight high.
    void Start(QPainter& painter, const QRegion& exposed, int lineHeight);
    // The next row, its top at top.
    void BeginRow(int top);
    // Pixel over the current row's columns [left, right).
    void Fill(int left, int right, quint32 pixel);
    // The glyph block with its pen at pen, inside [zoneLeft, zoneRight): false when it
    // does not fit the row there or overlaps a block put before.
    bool Put(const GlyphCell& cell, const quint32* pixels, QPoint pen, int zoneLeft, int zoneRight);
    // Whether pixels can be inverted exactly as Qt's white fill in the XOR raster
    // operation inverts them (a plain flip of the same bits in every pixel).
    bool CanInvert() const { return m_xorMask != 0; }
    // The current row's columns [left, right) are shown inverted (CanInvert): what Fill
    // and Put write there from now on.
    void InvertInRow(int left, int right);
    // Bottom of the last row begun (the top of the first when none was).
    int Bottom() const { return m_rowTop + (m_begun ? m_lineHeight : 0); }

private:
    QImage* m_image = nullptr;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    // The pixels of line y, indexed by x (painter coordinates).
    quint32* line(int y) const { return reinterpret_cast<quint32*>(m_bits + (y + m_offset.y()) * m_stride) + m_offset.x(); }
    QPoint m_offset;  // painter coordinates to the image's
    QRect m_bounds;   // the image, in painter coordinates
    std::vector<QRect> m_exposed;
    // What a white XOR fill flips in a pixel of m_xorFormat; 0: it is no plain flip.
    QImage::Format m_xorFormat = QImage::Format_Invalid;
    quint32 m_xorMask = 0;
    std::vector<QRect> m_rowClips;  // the parts of the exposed region in the current row
    int m_lineHeight = 0;
    bool m_begun = false;
    int m_rowTop = 0;
    int m_inkRight = 0;  // right of the ink put in the current row
    int m_invertLeft = 0;  // the current row's inverted columns
    int m_invertRight = 0;
};

}  // namespace editor

/*
 * Compiles one glBitmap display list per character, starting from the base that glGenLists
 * returns, so list base + i draws character first + i. Each glyph is painted white on black with
 * QPainter at the font's ascent and then packed into a bottom-up 1-bit bitmap. Pixel unpacking
 * state is pushed, set for tight bytes and popped afterwards.
 */
#include "controls/gl/glyph_lists.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace controls {

namespace {

// One glyph as a 1-bit bitmap with rows from the bottom up, bytes tightly packed.
std::vector<GLubyte> glyphBits(const QFont& font, const QChar glyph, int width, int height, int ascent)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(0, ascent, QString(glyph));
    }
    // Rows are padded to whole bytes: a 13-pixel row takes (13 + 7) / 8 = 2 bytes.
    const int rowBytes = (width + 7) / 8;
    std::vector<GLubyte> bits(static_cast<std::size_t>(rowBytes) * height, 0);
    for (int row = 0; row < height; ++row) {
        // glBitmap reads rows bottom up, so output row 0 takes the image's last scanline.
        const uchar* line = image.constScanLine(height - 1 - row);
        for (int x = 0; x < width; ++x) {
            // A grey value of 128 or more sets a bit, with the leftmost pixel in bit 7, as
            // GL_UNPACK_LSB_FIRST false expects.
            if (line[x] >= 128) {
                bits[static_cast<std::size_t>(row) * rowBytes + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

}  // namespace

unsigned buildGlyphLists(const QFont& font, char first, int count)
{
    const GLuint base = glGenLists(count);
    if (base == 0) {
        return 0;
    }
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    const int ascent = metrics.ascent();
    const int descent = height - ascent;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    for (int i = 0; i < count; ++i) {
        const QChar glyph(static_cast<char16_t>(first + i));
        const int advance = metrics.horizontalAdvance(glyph);
        const int width = std::max(advance, 1);
        const std::vector<GLubyte> bits = glyphBits(font, glyph, width, height, ascent);
        glNewList(base + i, GL_COMPILE);
        // The bitmap is shifted down by the descent so that the raster position marks the
        // baseline.
        glBitmap(width, height, 0.0f, static_cast<float>(descent), static_cast<float>(advance), 0.0f, bits.data());
        glEndList();
    }
    glPopClientAttrib();
    return base;
}

}  // namespace controls

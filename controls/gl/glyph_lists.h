#pragma once

// Bitmap glyph display lists for a run of characters, drawn with QPainter from a font and
// replayed with glBitmap at the current raster position (the baseline's left end).

class QFont;

namespace controls {

// count consecutive lists for the characters first .. first + count - 1; 0 on failure.
// Needs a current context.
unsigned buildGlyphLists(const QFont& font, char first, int count);

}  // namespace controls

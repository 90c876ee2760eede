/*
 * Converts a LogFont to and from its 60-byte stored block. The five integers sit little-endian at
 * offsets 0 to 16, the eight single-byte fields at 20 to 27, and the face name in the 32 bytes
 * from offset 28, ending exactly at kLogFontBlockSize. putLogFont and getLogFont use the same
 * offsets, so the numeric fields come back as they were put.
 */
#include "settings/log_font.h"

#include "platform/le_bytes.h"

namespace settings {

namespace le = platform::le;

void putLogFont(std::span<std::uint8_t> block, const LogFont& font)
{
    le::putI32(block, 0, font.height);
    le::putI32(block, 4, font.width);
    le::putI32(block, 8, font.escapement);
    le::putI32(block, 12, font.orientation);
    le::putI32(block, 16, font.weight);
    // Single-byte fields are stored raw, so a flag byte such as 255 is kept as 255 rather than
    // reduced to 1.
    block[20] = font.italic;
    block[21] = font.underline;
    block[22] = font.strikeOut;
    block[23] = font.charSet;
    block[24] = font.outPrecision;
    block[25] = font.clipPrecision;
    block[26] = font.quality;
    block[27] = font.pitchAndFamily;
    le::putText(block, 28, kLogFontFaceNameSize, font.faceName);
}

LogFont getLogFont(std::span<const std::uint8_t> block)
{
    LogFont font;
    font.height = le::getI32(block, 0);
    font.width = le::getI32(block, 4);
    font.escapement = le::getI32(block, 8);
    font.orientation = le::getI32(block, 12);
    font.weight = le::getI32(block, 16);
    font.italic = block[20];
    font.underline = block[21];
    font.strikeOut = block[22];
    font.charSet = block[23];
    font.outPrecision = block[24];
    font.clipPrecision = block[25];
    font.quality = block[26];
    font.pitchAndFamily = block[27];
    font.faceName = le::getText(block, 28, kLogFontFaceNameSize);
    return font;
}

}  // namespace settings

/*
 * Lays a PageSetup out as a flat byte block and reads it back, field by field, with the same fixed
 * offsets in both directions. Seven 4-byte fields fill offsets 0 to 27, two 16-byte rectangles sit
 * at 28 and 44, and six 4-byte fields run from 60 to 83. Signed fields go through the I32 helpers
 * and unsigned ones through the U32 helpers.
 */
#include "settings/page_setup.h"

#include "platform/le_bytes.h"

namespace settings {

namespace le = platform::le;

namespace {

// Writes left, top, right and bottom as four consecutive 4-byte values, 16 bytes from offset;
// getRect reads them back in the same order.
void putRect(std::span<std::uint8_t> block, std::size_t offset, const PageRect& r)
{
    le::putI32(block, offset, r.left);
    le::putI32(block, offset + 4, r.top);
    le::putI32(block, offset + 8, r.right);
    le::putI32(block, offset + 12, r.bottom);
}

PageRect getRect(std::span<const std::uint8_t> block, std::size_t offset)
{
    // The braced list fills PageRect in declaration order, so the reads at offset, +4, +8 and +12
    // land in left, top, right and bottom.
    return {le::getI32(block, offset), le::getI32(block, offset + 4), le::getI32(block, offset + 8),
            le::getI32(block, offset + 12)};
}

}  // namespace

void putPageSetup(std::span<std::uint8_t> block, const PageSetup& page)
{
    le::putU32(block, 0, page.structSize);
    le::putU32(block, 4, page.owner);
    le::putU32(block, 8, page.devMode);
    le::putU32(block, 12, page.devNames);
    le::putU32(block, 16, page.flags);
    le::putI32(block, 20, page.paperWidth);
    le::putI32(block, 24, page.paperHeight);
    putRect(block, 28, page.minMargins);
    // The minMargins rectangle covers bytes 28..43, so margins starts at 44 and ends at 59, which
    // is why instance starts at 60.
    putRect(block, 44, page.margins);
    le::putU32(block, 60, page.instance);
    le::putU32(block, 64, page.customData);
    le::putU32(block, 68, page.setupHook);
    le::putU32(block, 72, page.paintHook);
    le::putU32(block, 76, page.templateName);
    // The last field ends at 80 + 4 = 84, which is kPageSetupBlockSize.
    le::putU32(block, 80, page.templateHandle);
}

PageSetup getPageSetup(std::span<const std::uint8_t> block)
{
    PageSetup page;
    page.structSize = le::getU32(block, 0);
    page.owner = le::getU32(block, 4);
    page.devMode = le::getU32(block, 8);
    page.devNames = le::getU32(block, 12);
    page.flags = le::getU32(block, 16);
    page.paperWidth = le::getI32(block, 20);
    page.paperHeight = le::getI32(block, 24);
    page.minMargins = getRect(block, 28);
    page.margins = getRect(block, 44);
    page.instance = le::getU32(block, 60);
    page.customData = le::getU32(block, 64);
    page.setupHook = le::getU32(block, 68);
    page.paintHook = le::getU32(block, 72);
    page.templateName = le::getU32(block, 76);
    page.templateHandle = le::getU32(block, 80);
    return page;
}

}  // namespace settings

#include "toolpath/pick_rings.h"

#include <algorithm>

namespace toolpath {

PixelBlock RingBlock(int box, int x, int y, int width, int height)
{
    if (box <= 0) {
        return {};
    }
    // The outermost ring reaches box - 1 pixels either side of the cursor.
    const int reach = box - 1;
    const int left = std::max(x - reach, 0);
    const int bottom = std::max(y - reach, 0);
    const int right = std::min(x + reach, width - 1);
    const int top = std::min(y + reach, height - 1);
    if (right < left || top < bottom) {
        return {};
    }
    return {left, bottom, right - left + 1, top - bottom + 1};
}

}  // namespace toolpath

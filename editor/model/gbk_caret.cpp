#include "editor/model/gbk_caret.h"

namespace editor {

bool SplitsGb2312(std::string_view text, int column)
{
    if (column < 0 || static_cast<std::size_t>(column) + 1 >= text.size()) {
        return false;
    }
    const auto at = static_cast<std::size_t>(column);
    std::size_t i = 0;
    while (i <= at) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size() && isGbkTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            if (i == at) {
                return isGb2312Byte(lead) && isGb2312Byte(static_cast<unsigned char>(text[i + 1]));
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace editor

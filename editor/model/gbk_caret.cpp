/*
 * Tells whether a caret column falls inside a GB2312 character by pairing the line's bytes from
 * its start.
 */
#include "editor/model/gbk_caret.h"

#include "platform/gbk_bytes.h"

namespace editor {

bool SplitsGb2312(std::string_view text, int column)
{
    // A caret with no byte after it cannot split a pair.
    if (column < 0 || static_cast<std::size_t>(column) + 1 >= text.size()) {
        return false;
    }
    const auto at = static_cast<std::size_t>(column);
    std::size_t i = 0;
    while (i <= at) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (i + 1 < text.size() && platform::isGbkPair(lead, static_cast<unsigned char>(text[i + 1]))) {
            // Only a pair whose lead byte is at column counts; a column on a trail byte or a
            // single byte gives false.
            if (i == at) {
                return platform::isGb2312Byte(lead) && platform::isGb2312Byte(static_cast<unsigned char>(text[i + 1]));
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace editor

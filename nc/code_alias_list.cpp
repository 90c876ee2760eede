/*
 * Keeps the items of a comma list as one joined string and the end offset of each item; Split
 * fills both, GetAt slices between neighbouring ends, and Find compares the slices in order.
 */
#include "nc/code_alias_list.h"

namespace nc {

void CCodeAliasList::Split(std::string_view text)
{
    m_text.clear();
    m_ends.clear();
    text = text.substr(0, text.find('\0'));
    if (text.empty()) {
        return;
    }
    m_text.reserve(text.size());
    for (;;) {
        const std::size_t comma = text.find(',');
        m_text.append(text.substr(0, comma));
        m_ends.push_back(m_text.size());
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
}

int CCodeAliasList::Find(std::string_view text) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetAt(i) == text) {
            return i;
        }
    }
    return -1;
}

std::string_view CCodeAliasList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) {
        return {};
    }
    // Item 0 starts at 0 and every other item at the previous item's end: for "ab,c" the ends are
    // 2 and 3, so item 1 is the slice from 2 to 3.
    const std::size_t begin = index == 0 ? 0 : m_ends[static_cast<std::size_t>(index - 1)];
    return std::string_view(m_text).substr(begin, m_ends[static_cast<std::size_t>(index)] - begin);
}

}  // namespace nc

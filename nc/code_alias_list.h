#pragma once

// A comma-separated list of alternatives from a controller definition: the codes that
// activate an address row, or the letters an instruction takes. "X,Y," holds three
// items, the last empty; items keep their spaces and are compared byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace nc {

class CCodeAliasList {
public:
    CCodeAliasList() = default;
    CCodeAliasList(const CCodeAliasList&) = delete;
    CCodeAliasList& operator=(const CCodeAliasList&) = delete;
    CCodeAliasList(CCodeAliasList&&) = default;
    CCodeAliasList& operator=(CCodeAliasList&&) = default;

    // Replaces the items with the pieces of text between commas (a NUL ends the text);
    // an empty text gives no items.
    void Split(std::string_view text);
    // Index of the first item with exactly these bytes, -1 when there is none.
    int Find(std::string_view text) const;
    int GetCount() const { return static_cast<int>(m_ends.size()); }
    // Byte length of an item, 0 outside the list.
    int GetLength(int index) const { return static_cast<int>(GetAt(index).size()); }
    // An item, empty outside the list; valid while the list is unchanged.
    std::string_view GetAt(int index) const;

private:
    std::string m_text;             // the items one after the other
    std::vector<std::size_t> m_ends;  // end of each item in m_text
};

}  // namespace nc

#pragma once

// A fixed list of names kept as GBK bytes, converted once from the UTF-8 text of the
// source. Lookups compare bytes exactly, the way definition files are matched.

#include "platform/gbk.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nc::detail {

template <std::size_t N>
class GbkNameTable {
public:
    explicit GbkNameTable(const std::array<std::string_view, N>& utf8Names)
    {
        for (std::size_t i = 0; i < N; ++i) {
            m_names[i] = platform::utf8ToGbk(utf8Names[i]);
        }
    }

    std::string_view at(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < N ? std::string_view(m_names[index])
                                                                  : std::string_view();
    }

    int find(std::string_view gbk) const
    {
        if (gbk.empty()) {
            return -1;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (m_names[i] == gbk) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    std::array<std::string, N> m_names;
};

}  // namespace nc::detail

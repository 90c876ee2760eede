#pragma once

// The grid rows one of several cutters lays. Every cut lowers a cell to the lower of the
// cell and the tool, so the grid a path leaves depends neither on the order in which its
// cells are lowered nor on who lowers them: cutters that each lay their own rows of every
// move leave the grid one cutter leaves. Rows go in blocks dealt round robin, so that a
// move's rows are shared out however small the tool.

#include <algorithm>

namespace zmap {

// Rows per block when nobody asks for another size: the band rows come four at a time,
// and a tool of a few dozen rows still spreads over several cutters.
inline constexpr int kStripeRows = 8;

class RowStripes {
public:
    // One cutter: every row.
    RowStripes() = default;
    // Cutter `index` of `cutters` (0 <= index < cutters) lays row g when
    // (g / blockRows) % cutters == index.
    RowStripes(int cutters, int index, int blockRows)
        : m_cutters(std::max(cutters, 1)), m_index(index), m_blockRows(std::max(blockRows, 1)),
          m_stride(m_cutters * m_blockRows)
    {
    }

    bool everyRow() const { return m_cutters == 1; }
    // Whether this cutter lays grid row g.
    bool holds(int g) const { return m_cutters == 1 || (g / m_blockRows) % m_cutters == m_index; }
    bool operator==(const RowStripes&) const = default;
    int cutters() const { return m_cutters; }
    int index() const { return m_index; }
    int blockRows() const { return m_blockRows; }

    // Calls visit(first, last) for each run of its rows within rows [first, last] (on the
    // grid, first >= 0), in order; other cutters' blocks are stepped over whole.
    template <class Visit>
    void forEachRun(int first, int last, Visit&& visit) const
    {
        if (first > last) {
            return;
        }
        if (m_cutters == 1) {
            visit(first, last);
            return;
        }
        const int block = first / m_blockRows;
        const int ahead = (m_index - block % m_cutters + m_cutters) % m_cutters;
        for (int start = (block + ahead) * m_blockRows; start <= last; start += m_stride) {
            visit(std::max(start, first), std::min(start + m_blockRows - 1, last));
        }
    }

private:
    int m_cutters = 1;
    int m_index = 0;
    int m_blockRows = kStripeRows;
    int m_stride = kStripeRows;
};

}  // namespace zmap

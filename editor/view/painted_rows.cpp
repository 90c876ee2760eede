/*
 * Keeps, for each viewport row, the look last painted and whether its pixels are known, and turns
 * the rows to show into a plan. Painted records what a paint drew. ScrolledBy and ScrollBandBy
 * move those records along with scrolled pixels. PlanUpdate compares the records with the current
 * rows, finds a block that an edit moved, and lists the rows to draw. Any ScreenKey change other
 * than scrollY, or a change in row count, forgets the screen. The template wrappers store
 * textWidth in m_textWidth before the private overloads use it.
 */
#include "editor/view/painted_rows.h"

#include <algorithm>
#include <cstdlib>

namespace editor {
namespace {

// Moving fewer rows than this is not worth a pixel move: they are drawn.
constexpr int kFewestMovedRows = 2;

}  // namespace

// A shifted paintedRow may fall off the screen, which counts as differing; row must index now.
bool PaintedRows::sameAsPainted(int row, int paintedRow, const std::vector<RowLook>& now) const
{
    if (paintedRow < 0 || paintedRow >= static_cast<int>(m_rows.size())) {
        return false;
    }
    const Row& painted = m_rows[static_cast<std::size_t>(paintedRow)];
    return painted.known && painted.look == now[static_cast<std::size_t>(row)];
}

bool PaintedRows::ScrolledBy(int rows, const ScreenKey& key)
{
    // Only scrollY may differ from the painted key.
    ScreenKey moved = m_key;
    moved.scrollY = key.scrollY;
    if (!m_known || !(moved == key)) {
        m_known = false;
        return false;
    }
    m_key = key;
    const int count = static_cast<int>(m_rows.size());
    // Row k takes row k + rows, ascending, so each source is read before it is overwritten. With 5
    // rows and rows = 2, rows 0..2 take rows 2..4, and rows 3 and 4 are left with leftovers and
    // become unknown.
    if (rows > 0) {
        for (int k = 0; k < count; ++k) {
            if (k + rows < count) {
                std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(k + rows)]);
            } else {
                m_rows[static_cast<std::size_t>(k)].known = false;
            }
        }
    } else if (rows < 0) {
        // Mirrors the upward case from the bottom.
        for (int k = count - 1; k >= 0; --k) {
            if (k + rows >= 0) {
                std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(k + rows)]);
            } else {
                m_rows[static_cast<std::size_t>(k)].known = false;
            }
        }
    }
    return true;
}

bool PaintedRows::ScrollBandBy(int rows, const ScreenKey& key, const std::vector<RowLook>& now, ScrollBand& band)
{
    ScreenKey moved = m_key;
    moved.scrollY = key.scrollY;
    const int count = static_cast<int>(m_rows.size());
    if (!m_known || !(moved == key) || static_cast<int>(now.size()) != count || rows == 0) {
        return false;
    }
    // The rows that, moved, show what they are to show.
    int from = count;
    int to = 0;
    for (int k = 0; k < count; ++k) {
        if (sameAsPainted(k, k + rows, now)) {
            from = std::min(from, k);
            to = k + 1;
        }
    }
    m_key = key;
    band = ScrollBand{};
    // A narrow band stays empty, yet m_key records the scroll and m_rows stay unchanged, matching
    // pixels that do not move.
    if (to - from < kFewestMovedRows) {
        return true;
    }
    band.from = from;
    band.to = to;
    band.textWidth = 0;
    // Source and destination overlap, so the rows are copied out first. k + rows stays on screen
    // across the band because both of its ends matched.
    m_before.resize(m_rows.size());
    std::copy(m_rows.begin(), m_rows.end(), m_before.begin());
    for (int k = from; k < to && band.textWidth >= 0; ++k) {
        const Row& under = m_before[static_cast<std::size_t>(k)];
        // One unknown row makes the width -1 and ends the loop.
        band.textWidth = !under.known ? -1
                                      : std::max({band.textWidth, m_textWidth(under.look.text),
                                                  m_textWidth(m_before[static_cast<std::size_t>(k + rows)].look.text)});
    }
    for (int k = from; k < to; ++k) {
        m_rows[static_cast<std::size_t>(k)] = m_before[static_cast<std::size_t>(k + rows)];
    }
    return true;
}

const PaintedRows::Plan& PaintedRows::PlanUpdate(const ScreenKey& key, int lineCount, const std::vector<RowLook>& now)
{
    m_plan.everything = false;
    m_plan.shift = 0;
    m_plan.shiftTo = 0;
    m_plan.movedWidth = -1;
    m_plan.repaint.clear();
    const int rows = static_cast<int>(now.size());
    // A row count or key change makes no row comparable, so the screen stays forgotten until
    // Painted records it.
    if (!m_known || !(key == m_key) || rows != static_cast<int>(m_rows.size())) {
        m_plan.everything = true;
        m_known = false;
        return m_plan;
    }
    int first = 0;
    while (first < rows && sameAsPainted(first, first, now)) {
        ++first;
    }
    if (first == rows) {
        return m_plan;
    }
    // The rows below an edit moved by as many lines as the program gained or lost: the
    // block [to, end) shows what [to - shift, end - shift) showed.
    const int shift = lineCount - m_lineCount;
    if (shift != 0 && std::abs(shift) < rows) {
        const int end = shift < 0 ? rows + shift : rows;
        int to = end;
        // Example: 10 rows, first differing row 3, shift 2. end is 10, and to climbs while now[to
        // - 1] equals painted[to - 3], never above row 5, so neither target nor source rises above
        // row 3. If all match, rows 5..9 show old rows 3..7.
        while (to - 1 >= std::max(first, first + shift) && sameAsPainted(to - 1, to - 1 - shift, now)) {
            --to;
        }
        if (end - to >= kFewestMovedRows) {
            m_plan.shift = shift;
            m_plan.shiftTo = to;
            // Pixels right of the widest text are background before and after, in every
            // row the move covers, unless a row's pixels are not known.
            const int from = std::min(to, to - shift);
            m_plan.movedWidth = std::all_of(m_rows.begin() + from, m_rows.end(), [](const Row& row) { return row.known; }) ? 0 : -1;
            if (m_plan.movedWidth == 0) {
                // A painted row the move carries shows the text a row now shows: measured once.
                m_widths.resize(static_cast<std::size_t>(rows));
                for (int k = from; k < rows; ++k) {
                    m_widths[static_cast<std::size_t>(k)] = m_textWidth(now[static_cast<std::size_t>(k)].text);
                }
                for (int k = from; k < rows; ++k) {
                    // Painted row k moves to k + shift when that lands in the block; there its
                    // text equals the current text, which is already measured.
                    const bool carried = k + shift >= to && k + shift < end;
                    const int painted = carried ? m_widths[static_cast<std::size_t>(k + shift)]
                                                : m_textWidth(m_rows[static_cast<std::size_t>(k)].look.text);
                    m_plan.movedWidth = std::max({m_plan.movedWidth, painted, m_widths[static_cast<std::size_t>(k)]});
                }
            }
            // The looks go with the pixels; the rows the move uncovers are unknown.
            if (shift > 0) {
                // Moving down, the bottom fills first; rows [to - shift, to), which the move
                // uncovers, become unknown.
                for (int k = rows - 1; k >= to; --k) {
                    std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(k - shift)]);
                }
                for (int k = to - shift; k < to; ++k) {
                    m_rows[static_cast<std::size_t>(k)].known = false;
                }
            } else {
                for (int k = to; k < end; ++k) {
                    std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(k - shift)]);
                }
                for (int k = end; k < rows; ++k) {
                    m_rows[static_cast<std::size_t>(k)].known = false;
                }
            }
        }
    }
    m_lineCount = lineCount;
    // Moved rows now match and drop out. Each remaining row is listed with the wider of its old
    // and new text.
    for (int k = first; k < rows; ++k) {
        if (!sameAsPainted(k, k, now)) {
            const Row& painted = m_rows[static_cast<std::size_t>(k)];
            const int width = painted.known ? std::max(m_textWidth(painted.look.text), m_textWidth(now[static_cast<std::size_t>(k)].text))
                                            : -1;
            m_plan.repaint.push_back({k, width});
        }
    }
    return m_plan;
}

}  // namespace editor

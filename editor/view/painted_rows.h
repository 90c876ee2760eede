#pragma once

// What each row of the editor's viewport shows as last painted, so that after an edit only
// the rows that differ are painted again, and rows that only moved up or down (lines
// inserted or joined above them) are moved as pixels instead of being drawn again. A
// row is its line's text, its selected bytes and the colour its first run takes; the
// line number beside it follows from the screen's first line, which the screen key holds.

#include <functional>
#include <string>
#include <vector>

namespace editor {

struct RowLook {
    std::string text;
    int selectionFrom = 0;  // selected bytes [from, to) of the text; equal: none
    int selectionTo = 0;
    int startColour = 0;  // the colour a leading run takes
    bool operator==(const RowLook&) const = default;
};

// Everything besides the rows that decides the pixels.
struct ScreenKey {
    int scrollX = 0;
    int scrollY = 0;
    int width = 0;
    int height = 0;
    int gutterWidth = 0;
    int lineHeight = 0;
    bool lineNumbers = false;
    bool singleColour = false;
    bool operator==(const ScreenKey&) const = default;
};

class PaintedRows {
public:
    struct Plan {
        bool everything = false;
        // When shift is not 0, rows [shiftTo, end) are to show what rows
        // [shiftTo - shift, end - shift) showed (end: the last row, or shift rows above it
        // when shift is negative): a move of pixels.
        int shift = 0;
        int shiftTo = 0;
        // The widest text among the rows the move covers, before and after it; -1 when
        // a row there is unknown (the whole width must move).
        int movedWidth = -1;
        // Rows to draw again, each with the widest text it had or has (right of which it
        // is background before and after); -1 when its pixels are not known.
        struct Row {
            int row = 0;
            int textWidth = -1;
        };
        std::vector<Row> repaint;
    };

    // Nothing on the screen is known (a repaint of everything is pending).
    void Forget() { m_known = false; }

    // The screen's pixels moved up by rows rows (down when negative) to the scroll
    // position of key, all else alike: the rows keep their looks. False (and nothing is
    // known) when the screen differs in anything else.
    bool ScrolledBy(int rows, const ScreenKey& key);

    // Rows [from, to) of the screen, and the rows the move uncovers next to them, are worth
    // moving as pixels in a scroll; textWidth is the widest text among the rows the band
    // covers, before and after (-1: the whole width must move). Empty: move nothing.
    struct ScrollBand {
        int from = 0;
        int to = 0;
        int textWidth = -1;
    };
    // The screen is to scroll up by rows rows (down when negative) to the scroll position
    // of key, where the rows then show now: only the rows that will look as painted are
    // worth moving, the others are drawn again anyway. Records the move of band as done
    // (rows outside it keep their pixels). False (nothing recorded) when the band cannot
    // be told: then the whole screen moves as ScrolledBy records.
    template <class TextWidth>
    bool ScrollBandBy(int rows, const ScreenKey& key, const std::vector<RowLook>& now, TextWidth textWidth, ScrollBand& band)
    {
        m_textWidth = textWidth;
        return ScrollBandBy(rows, key, now, band);
    }

    // How to bring the screen to the rows now; lineCount is the program's, which tells
    // how far the rows below an edit moved. Records the move as done.
    // textWidth(text) gives a row text's drawn width.
    template <class TextWidth>
    const Plan& PlanUpdate(const ScreenKey& key, int lineCount, const std::vector<RowLook>& now, TextWidth textWidth)
    {
        m_textWidth = textWidth;
        return PlanUpdate(key, lineCount, now);
    }

    // After a paint: row k now has its look when whole(k, painted) (painted: the look it
    // had, null when not known), and is unknown when only partly painted (partly(k))
    // with a look that differs.
    template <class Whole, class Partly>
    void Painted(const ScreenKey& key, int lineCount, const std::vector<RowLook>& now, Whole whole, Partly partly)
    {
        if (!m_known || !(key == m_key)) {
            m_key = key;
            m_known = true;
            m_rows.assign(now.size(), Row{});
        }
        m_lineCount = lineCount;
        m_rows.resize(now.size());
        for (std::size_t k = 0; k < now.size(); ++k) {
            const int row = static_cast<int>(k);
            const Row& before = m_rows[k];
            if (whole(row, before.known ? &before.look : nullptr)) {
                m_rows[k].look = now[k];
                m_rows[k].known = true;
            } else if (partly(row) && !(m_rows[k].known && m_rows[k].look == now[k])) {
                m_rows[k].known = false;
            }
        }
    }

private:
    const Plan& PlanUpdate(const ScreenKey& key, int lineCount, const std::vector<RowLook>& now);

    struct Row {
        RowLook look;
        bool known = false;
    };
    bool sameAsPainted(int row, int paintedRow, const std::vector<RowLook>& now) const;
    bool ScrollBandBy(int rows, const ScreenKey& key, const std::vector<RowLook>& now, ScrollBand& band);

    std::function<int(const std::string&)> m_textWidth;
    bool m_known = false;
    ScreenKey m_key;
    int m_lineCount = 0;
    std::vector<Row> m_rows;
    std::vector<Row> m_before;  // the rows before a scroll, kept for its capacity
    std::vector<int> m_widths;  // the rows' text widths during a plan, kept for its capacity
    Plan m_plan;
};

}  // namespace editor

#pragma once

// What a kernel knows it has laid: the last stamp of one kind, on the rows it was laid on.
// The cut only lowers cells, so those rows stay at or below that stamp, and a stamp of the
// same kind at the same place no higher would lower nothing there (every height a tool's
// stamp lays rises with its z). A kernel passes such a stamp over; a user that raises
// cells between moves makes the kernel forget.

#include "zmap/row_stripes.h"

namespace zmap {

// A stamp as laid: the rows it lowered (row table and this cutter's stripes), its place
// (the tool's exact point and the cell the stamp is centred on; a footprint stamp has the
// cell alone) and its height.
struct LaidStamp {
    float* const* grid = nullptr;
    RowStripes rows;
    float x = 0.0f;
    float y = 0.0f;
    int col = 0;
    int row = 0;
    float z = 0.0f;
};

class LaidMemory {
public:
    // Whether the stamp would lower nothing: the one kept has its rows and place and is
    // no higher. A place or height that is not a number is never covered.
    bool covers(const LaidStamp& s) const
    {
        return m_known && s.grid == m_laid.grid && s.rows == m_laid.rows && s.x == m_laid.x && s.y == m_laid.y &&
               s.col == m_laid.col && s.row == m_laid.row && m_laid.z <= s.z;
    }
    // The stamp lies in the grid now (laid, or covered by one that does).
    void keep(const LaidStamp& s)
    {
        m_laid = s;
        m_known = true;
    }
    void forget() { m_known = false; }

private:
    LaidStamp m_laid;
    bool m_known = false;
};

}  // namespace zmap

#pragma once

// Whether a cut has lowered some cell below the blank's bottom (a through cut), found as
// the cut goes: a move whose tool went below the bottom marks its box, and once a chunk's
// cells are all cut the marked cells, widened by the tool's reach, are looked at until
// one lies below. A move that keeps above the bottom costs nothing, and once a cell is
// found nothing more is read.

namespace zmap {

class BottomWatch {
public:
    // The grid the cut lowers; reachCells: how far from the tool's axis a stamp reaches.
    void setGrid(const float* const* grid, int columns, int rows, float cellSize, int reachCells, float bottom);
    // A tool-axis box, grid-local, of a move that went below the bottom.
    void mark(float minX, float maxX, float minY, float maxY);
    // Looks at the cells marked since the last look; call when they are all cut.
    void look();
    bool found() const { return m_found; }

private:
    const float* const* m_grid = nullptr;
    int m_columns = 0;
    int m_rows = 0;
    float m_cell = 0.0f;
    int m_reach = 0;
    float m_bottom = 0.0f;
    bool m_marked = false;
    float m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    bool m_found = false;
};

}  // namespace zmap

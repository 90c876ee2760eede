#pragma once

// The faces of the cut stock as triangle strips, read from the height grid: the top with
// its pockets, the bottom with its through-holes, the four sides and the uncut margins of
// the blank around the gridded region. One set of functions serves the full-resolution
// drawing (step 1) and the level-of-detail drawing (every step-th sample).
//
// The caller holds the grid's shared lock for as long as a StockFaces lives, unless it
// gives the rows to read as a copy taken under that lock (GridRows).

#include "cutting/gl/strip_emitter.h"

namespace settings {
struct CuttingSettings;
}

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

struct StockColours {
    Rgb stock{};  // uncut surfaces, walls, bottom, margins
    Rgb cut{};    // machined top surfaces
};

// From the settings' StockColor and ModelColor.
StockColours stockColours(const settings::CuttingSettings& values);

// A quad with corner heights a0 (r, c), a1 (r, c2), b0 (r2, c), b1 (r2, c2) is split along
// (r, c2)-(r2, c) when the diagonal (r, c)-(r2, c2) climbs steep more than the other one;
// else along (r, c)-(r2, c2).
bool steepSplit(float a0, float a1, float b0, float b1, float steep);

enum class StockSide { MinY, MaxY, MinX, MaxX };

// What the grid's lock guards, as copied under it: row pointers indexed by grid row (only
// the rows a drawing reads need be there), the counts and the cell size.
struct GridRows {
    const float* const* heights = nullptr;
    int cols = 0;
    int rows = 0;
    float cellSize = 0.0f;
};

// TopFirst lists every wall pair top vertex first (the full-resolution list, drawn without
// culling); Outward winds every wall counter-clockwise seen from outside the stock, which
// the section view's stencil pass relies on.
enum class WallWinding { TopFirst, Outward };

class StockFaces {
public:
    // throughCut: some sample lies below the blank bottom, so the bottom has holes.
    StockFaces(const zmap::CStockGrid& grid, const StockColours& colours, bool throughCut, IStripEmitter& out);
    // The grid's blank and region with copied rows: no lock needed while it lives.
    StockFaces(const zmap::CStockGrid& grid, const GridRows& copied, const StockColours& colours, bool throughCut,
               IStripEmitter& out);

    // Row pairs the surface walks at this step.
    int rowPairCount(int step) const;
    // The grid surface needs three samples each way.
    bool gridUsable() const { return m_cols > 2 && m_rows > 2; }

    // The grid's top or bottom over row pairs [firstPair, endPair); false on a grid too small.
    bool gridTop(int step, int firstPair, int endPair);
    bool gridBottom(int step, int firstPair, int endPair);
    // The same at full resolution, drawn with fewer triangles and the same pixels: every
    // rectangle of at least 2 x 2 cells that lies in one plane with one normal and colour
    // (level on the top, whole cells on the bottom) is one strip over its outline. The
    // outline keeps every grid vertex its neighbours share, so no crack opens beside it.
    bool gridTopMerged(int firstPair, int endPair);
    bool gridBottomMerged(int firstPair, int endPair);
    void topMargins();
    void bottomMargins();

    // Whole faces; false when the face could not be drawn (the blank then stands in).
    bool topFace(int step);
    bool bottomFace(int step);
    // sampleCols, sampleRows: samples of the y and x walls (the grid's counts at full
    // resolution).
    bool sideFace(StockSide side, int sampleCols, int sampleRows, int step, WallWinding winding);
    // The uncut blank box, which stands in where the stock cannot be drawn.
    void blankBox();

    // Pieces for drawings that walk the grid by blocks.
    void colour(const Rgb& rgb) { m_out.colour(rgb); }
    void normal(float x, float y, float z) { m_out.normal(x, y, z); }
    // The surface over the row pairs from rowBegin to rowEnd and the column pairs from
    // colBegin to colEnd (grid indices, each pair at most step apart).
    void gridTopPatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd);
    void gridBottomPatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd);
    // The footprint at the blank bottom of the patch's triangles that lie wholly below it
    // (the through-holes), with the grid's outermost rows and columns pushed outward by
    // pushOut. For a stencil: no normal or colour.
    void holePatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd, float pushOut);
    // The top surface shows cut-through samples at z (the blank bottom unless set).
    void setHoleFloor(float z) { m_holeFloor = z; }
    // For a stencil: the top and bottom surfaces as positions only, every strip wound
    // counter-clockwise seen from outside (the top from above, the bottom from below).
    void setShapeOnly(bool on) { m_shapeOnly = on; }
    // A level rectangle facing up, or facing down at the blank bottom.
    void levelQuad(float x0, float x1, float y0, float y1, float z, const Rgb& colour);
    void bottomRectangle(float x0, float x1, float y0, float y1);
    // The blank reaches past the grid on this side.
    bool ownMargin(StockSide side) const;
    // A piece of a side from the blank bottom up to z, between two positions along it,
    // wound outward.
    void wallPiece(StockSide side, float from, float to, float z);
    // The whole side, bottom to top, over the blank.
    void wholeSide(StockSide side);
    // The full-height pieces over the margins at the side's two ends.
    void crossMargins(StockSide side);
    void sideNormal(StockSide side);
    // The wall's upper edge from grid index first to last along the side (first at
    // position origin), every step-th sample, wound outward; flat runs merge.
    void wallProfile(StockSide side, int first, int last, float origin, int step);

private:
    struct Corner {
        float x, y, h;  // h: the sample's height, a cut-through one at the hole height
    };
    enum class Surface { Top, Bottom };

    bool gridSurface(Surface surface, int step, int firstPair, int endPair);
    bool gridSurfaceMerged(Surface surface, int firstPair, int endPair);
    // Whether the cell at (row, column) lies in the plane a rectangle may share, and which
    // plane (the height on the top; one plane for the whole bottom).
    bool planarCell(Surface surface, int row, int column, float* plane) const;
    // The cells [column, column + cols) x [row, row + rows) as one strip around their outline.
    void outlineStrip(Surface surface, int row, int column, int rows, int cols, float plane);
    // facing: +1 winds every strip counter-clockwise seen from above, -1 from below, 0 as
    // the split gives it.
    template <class Drawn, class Emit, class Begin, class Skip>
    void quadStrips(const float* lower, const float* upper, float y0, float y1, int step, int colBegin, int colEnd,
                    int facing, Drawn drawn, Emit emit, Begin begin, Skip skip);
    // skip (may be null): per column, the quads drawn already (by an outline strip).
    void rowPair(Surface surface, const float* lower, const float* upper, float y0, float y1, int step,
                 int colBegin, int colEnd, const unsigned char* skip = nullptr);
    void surfaceVertex(Surface surface, const Corner& c, const Corner* triangle);
    // One sample of a wall's upper edge: its grid index along the side, its position there,
    // whether a flat run may merge through it, and whether the walk ends at it.
    struct WallSample {
        int index;
        float at;
        bool inner;
        bool last;
    };

    void wall(StockSide side, int samples, int step, WallWinding winding);
    // The walk both walls share: sampleAt(k) gives the k-th sample until one is the last.
    template <class SampleAt>
    void wallEdge(StockSide side, WallWinding winding, SampleAt sampleAt);
    void wallPair(StockSide side, float along, float height, bool topFirst);
    void wallVertex(StockSide side, float along, float z);
    // A full-height quad of a side between two positions along it, wound outward.
    void sideQuad(StockSide side, float from, float to);
    void topRectangle(float x0, float x1, float y0, float y1);
    // Calls rectangle(x0, x1, y0, y1) for each uncut margin of the blank beside the grid.
    template <class Rectangle>
    void forEachMargin(Rectangle rectangle) const;
    float columnX(int column) const;
    float rowY(int row) const;
    bool solid(const Corner& c) const { return c.h >= m_bottom; }

    const zmap::CStockGrid& m_grid;
    StockColours m_colours;
    bool m_throughCut;
    IStripEmitter& m_out;
    const float* const* m_heights;
    int m_cols;
    int m_rows;
    float m_cell;
    float m_bottom;
    float m_holeFloor;
    bool m_shapeOnly = false;
};

}  // namespace cuttinggl

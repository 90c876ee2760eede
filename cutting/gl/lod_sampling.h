#pragma once

// How finely the level-of-detail drawing samples the grid: about one sample per two
// pixels, and at most about 300 along the grid's longer side.

namespace cuttinggl {

struct LodSampling {
    int step = 1;  // cells between samples
    int cols = 0;  // samples along x (the y walls)
    int rows = 0;  // samples along y (the x walls)
};

// The stock's drawings sample every two pixels; the allowance map every pixel.
inline constexpr float kStockPixelsPerSample = 2.0f;
inline constexpr float kAllowancePixelsPerSample = 1.0f;

// cellSize x zoom is the cell's size in pixels; both must be positive. boundAlongGrid:
// the level-of-detail drawing's bound of about 300 samples (the culled drawing has none,
// its blocks off the screen being skipped instead).
LodSampling lodSampling(int cols, int rows, float cellSize, float zoom, bool boundAlongGrid = true,
                        float pixelsPerSample = kStockPixelsPerSample);

// The fewest cells between samples that keeps them at least pixelsApart on the screen
// (rounded up where lodSampling rounds down), at least 1 and at most longer + 1.
int spacedStep(int longer, float cellSize, float zoom, float pixelsApart);

}  // namespace cuttinggl

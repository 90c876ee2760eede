#include "cutting/gl/lod_sampling.h"

#include <algorithm>
#include <cmath>

namespace cuttinggl {

namespace {
constexpr int kMostSamplesAlongGrid = 300;

int ceilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}
}  // namespace

LodSampling lodSampling(int cols, int rows, float cellSize, float zoom, bool boundAlongGrid, float pixelsPerSample)
{
    LodSampling lod;
    const int longer = std::max({cols, rows, 1});
    // A step past the longer side samples as one just past it does; the bound keeps the cast
    // sound however far the view is zoomed out.
    const float perSample = std::min(pixelsPerSample / (cellSize * zoom), static_cast<float>(longer + 1));
    lod.step = std::max(1, static_cast<int>(perSample));
    // Only the quotient is bounded: a longer side of 599 cells keeps step 1.
    if (boundAlongGrid && longer / lod.step > kMostSamplesAlongGrid) {
        lod.step = std::max(1, longer / kMostSamplesAlongGrid);
    }
    lod.cols = ceilDiv(cols, lod.step);
    lod.rows = ceilDiv(rows, lod.step);
    return lod;
}

int spacedStep(int longer, float cellSize, float zoom, float pixelsApart)
{
    const float most = static_cast<float>(std::max(longer, 1) + 1);
    const float cells = std::min(std::ceil(pixelsApart / (cellSize * zoom)), most);
    return std::max(1, static_cast<int>(cells));
}

}  // namespace cuttinggl

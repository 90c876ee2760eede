#pragma once

#include "zmap/round_cut_kernel.h"

namespace zmap {

// The ball end mill: a cylinder of radius R ending in a hemisphere of the same radius,
// the tool tip being the sphere's lowest point.
class CBallCutKernel : public CRoundCutKernel {
public:
    CBallCutKernel() : CRoundCutKernel(false, kBallLead) {}

    // The tool with its tip at (x, y, z), the footprint centred on (col, row): the exact
    // sphere when the owner asks for analytic stamps, else the corrected footprint.
    void StampBall(float x, float y, float z, int col, int row) { StampTool(x, y, z, col, row); }

private:
    // The ball's contact point leads by one more cell than the bull-nose's.
    static constexpr float kBallLead = 1.0f;
    void StampAnalytic(float x, float y, float z, int col, int row) override;
};

}  // namespace zmap

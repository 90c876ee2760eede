#pragma once

// The shank or the holder swept along the path: the part grown by the safety distance on
// every side and lowered by it, a cone from its bottom radius up to its top radius
// stamped with the taper kernel, its bottom standing above the tool tip.

#include "gouge/item_sweep.h"
#include "gouge/sweep_context.h"
#include "zmap/taper_cut_kernel.h"
#include "zmap/tool_footprint.h"

namespace gouge {

class CGougeCheckModel;

enum HolderPartKind : int { kShankPart = 1, kHolderPart = 2 };

class CGougeHolderPart : public zmap::CTaperCutKernel, public IItemSweeper {
public:
    CGougeHolderPart(CGougeCheckModel* model, HolderPartKind kind) : m_pModel(model), m_PartKind(kind) {}

    // Half the part's profile size in cells; 0 when there is no model, memory runs out,
    // or the part is a cylinder (or has no cone height once grown) and cannot be stamped.
    int Setup();
    bool Sweep(int index);
    bool SweepUnmarked(int index) override;
    void UseRows(const zmap::RowStripes& stripes, float* const* rows) override
    {
        m_stripes = stripes;
        m_grid = rows;
    }
    void ForgetResetCells() override { ForgetLoweredCells(); }

    // The grown part as Setup laid it out.
    float bottomRadius() const { return m_profile.toolRadius; }
    float grownTopRadius() const { return m_profile.topRadius; }
    float baseZ() const { return m_BaseZ; }
    const zmap::ToolFootprint& profile() const { return m_profile; }

private:
    CGougeCheckModel* m_pModel;
    HolderPartKind m_PartKind;
    float m_BaseZ = 0.0f;
    ItemFrame m_frame;
    zmap::ToolFootprint m_profile;
};

}  // namespace gouge

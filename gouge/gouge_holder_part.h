#pragma once

// The shank or the holder swept along the path: the part grown by the safety distance on
// every side and lowered by it, its bottom standing above the tool tip. Seen from below,
// as the height grid sees it, a part that widens upwards is a cone from its bottom radius
// up to its top radius, stamped with the taper kernel; a straight part (equal radii, one
// that narrows upwards, or one without cone height) is a cylinder, stamped with the flat
// kernel.

#include "gouge/item_sweep.h"
#include "gouge/sweep_context.h"
#include "zmap/tool_footprint.h"

#include <memory>

namespace gouge {

class CGougeCheckModel;
class PartKernel;

enum HolderPartKind : int { kShankPart = 1, kHolderPart = 2 };

class CGougeHolderPart : public IItemSweeper {
public:
    CGougeHolderPart(CGougeCheckModel* model, HolderPartKind kind);
    ~CGougeHolderPart() override;

    // Half the part's profile size in cells; 0 when there is no model, the part has no
    // width once grown, or its profile or the kernel's tables cannot be had (refusal()
    // tells which).
    int Setup();
    SweepRefusal refusal() const { return m_refusal; }
    bool Sweep(int index);
    bool SweepUnmarked(int index) override;
    void UseRows(const zmap::RowStripes& stripes, float* const* rows) override;
    void ForgetResetCells() override;

    // The grown part as Setup laid it out; a straight part's radii are equal.
    float bottomRadius() const { return m_bottomRadius; }
    float grownTopRadius() const { return m_topRadius; }
    bool straight() const { return m_straight; }
    float baseZ() const { return m_BaseZ; }
    const zmap::ToolFootprint& profile() const { return m_profile; }

private:
    CGougeCheckModel* m_pModel;
    HolderPartKind m_PartKind;
    SweepRefusal m_refusal = SweepRefusal::None;
    float m_BaseZ = 0.0f;
    float m_bottomRadius = 0.0f;
    float m_topRadius = 0.0f;
    bool m_straight = false;
    ItemFrame m_frame;
    nc::PathRecordsView m_path;
    // The kernel points into the profile: it goes first.
    zmap::ToolFootprint m_profile;
    std::unique_ptr<PartKernel> m_kernel;
};

}  // namespace gouge

#pragma once

// The tool's sweepers: one per tool kind, each the cutting kernel of that shape driven
// item by item on the check model's swept grid (never through the kernel's path loop).

#include "gouge/item_sweep.h"
#include "gouge/sweep_context.h"
#include "zmap/ball_cut_kernel.h"
#include "zmap/bull_nose_cut_kernel.h"
#include "zmap/chamfer_cut_kernel.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/taper_cut_kernel.h"

#include <cstdint>
#include <memory>

namespace gouge {

class CGougeCheckModel;

// A tool swept along the path. Calling order: Setup once, then any number of sweeps.
class CGougeTool : public IItemSweeper {
public:
    // Sweeps the item and marks its extent in the model; false when it was skipped.
    virtual bool Sweep(int index) = 0;
    // Takes the model's state and builds the kernel's tables; false when there is no
    // model, memory runs out or the shape cannot be stamped.
    virtual bool Setup() = 0;
};

// The sweeper of one kernel kind.
template <class Kernel>
class CGougeKernelTool : public Kernel, public CGougeTool {
public:
    explicit CGougeKernelTool(CGougeCheckModel* model) : m_pModel(model) {}

    bool Setup() override;
    bool Sweep(int index) override;
    bool SweepUnmarked(int index) override;
    void UseRows(const zmap::RowStripes& stripes, float* const* rows) override
    {
        this->m_stripes = stripes;
        this->m_grid = rows;
    }
    void ForgetResetCells() override { this->ForgetLoweredCells(); }

private:
    CGougeCheckModel* m_pModel;
    ItemFrame m_frame;
};

using CGougeFlatTool = CGougeKernelTool<zmap::CFlatCutKernel>;
using CGougeBallTool = CGougeKernelTool<zmap::CBallCutKernel>;
using CGougeBullNoseTool = CGougeKernelTool<zmap::CBullNoseCutKernel>;
using CGougeTaperTool = CGougeKernelTool<zmap::CTaperCutKernel>;
using CGougeChamferTool = CGougeKernelTool<zmap::CChamferCutKernel>;

// The sweeper of a simulator tool kind (3 flat .. 7 chamfer), not set up; null for any
// other kind.
std::unique_ptr<CGougeTool> makeToolSweeper(std::int32_t simulatorKind, CGougeCheckModel* model);

extern template class CGougeKernelTool<zmap::CFlatCutKernel>;
extern template class CGougeKernelTool<zmap::CBallCutKernel>;
extern template class CGougeKernelTool<zmap::CBullNoseCutKernel>;
extern template class CGougeKernelTool<zmap::CTaperCutKernel>;
extern template class CGougeKernelTool<zmap::CChamferCutKernel>;

}  // namespace gouge

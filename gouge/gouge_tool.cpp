/*
 * Defines the tool sweepers' methods for each kernel shape and picks one by simulator tool kind.
 * Setup reads the model's sweep context once, sets the kernel from the tool profile and fixes the
 * item frame; each sweep then hands one item to sweepItem, marking the model's swept box or not.
 */
#include "gouge/gouge_tool.h"

#include "gouge/gouge_check_model.h"

namespace gouge {

template <class Kernel>
bool CGougeKernelTool<Kernel>::Setup()
{
    if (m_pModel == nullptr) {
        return false;
    }
    const SweepContext context = m_pModel->sweepContext();
    // Returns before the kernel is touched, so a failed Setup leaves its tables unbuilt.
    if (context.toolProfile == nullptr || context.toolProfile->empty()) {
        return false;
    }
    Kernel::Setup(kernelSetupFor(context, *context.toolProfile));
    // Base height 0 puts the tool at the tip, where the shank and holder frames start at their own
    // base.
    m_frame = {context.gridMinX, context.gridMinY, 0.0f, context.tolerance, context.partTopZ};
    return Kernel::BuildTables();
}

template <class Kernel>
bool CGougeKernelTool<Kernel>::Sweep(int index)
{
    // Marks go to the model, where an item's first mark wins.
    return sweepItem(*this, this->m_path, index, m_frame, true,
                     [this](float x1, float x2, float y1, float y2) { m_pModel->MarkSweptBox(x1, x2, y1, y2); });
}

template <class Kernel>
bool CGougeKernelTool<Kernel>::SweepUnmarked(int index)
{
    return sweepItem(*this, this->m_path, index, m_frame, false, [](float, float, float, float) {});
}

// These match the header's extern declarations, so other units never instantiate the template.
template class CGougeKernelTool<zmap::CFlatCutKernel>;
template class CGougeKernelTool<zmap::CBallCutKernel>;
template class CGougeKernelTool<zmap::CBullNoseCutKernel>;
template class CGougeKernelTool<zmap::CTaperCutKernel>;
template class CGougeKernelTool<zmap::CChamferCutKernel>;

std::unique_ptr<CGougeTool> makeToolSweeper(std::int32_t simulatorKind, CGougeCheckModel* model)
{
    switch (simulatorKind) {
    case tools::kind::Cylinder: return std::make_unique<CGougeFlatTool>(model);
    case tools::kind::Ball: return std::make_unique<CGougeBallTool>(model);
    case tools::kind::BullNose: return std::make_unique<CGougeBullNoseTool>(model);
    case tools::kind::Taper: return std::make_unique<CGougeTaperTool>(model);
    case tools::kind::Chamfer: return std::make_unique<CGougeChamferTool>(model);
    // The caller must check for null: no other kind has a sweeper.
    default: return nullptr;
    }
}

}  // namespace gouge

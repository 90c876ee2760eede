/*
 * The allowance map outranks space saving, and a changing view picks the Lod variant; with neither
 * flag set, the stock list is used.
 */
#include "cutting/view/render_mode.h"

#include "cutting/gl/cut_scene.h"

namespace cutting {

int RenderModeFor(bool showAllowance, bool spaceSaving, bool viewChanging)
{
    if (showAllowance) {
        return viewChanging ? cuttinggl::kAllowanceLod : cuttinggl::kAllowanceCulled;
    }
    if (spaceSaving) {
        return viewChanging ? cuttinggl::kStockLod : cuttinggl::kStockCulled;
    }
    return cuttinggl::kStockList;
}

}  // namespace cutting

/*
 * Decides whether the view can take a tool record. A kind outside None..Chamfer gives the kind
 * error. Solid kinds, from Cylinder up, are converted to the library's numbering and judged whole
 * by toolShapeError. Lower kinds are judged only by a defined shank, then a defined holder.
 */
#include "toolpath/tool_check.h"

#include "zmap/tool_shape.h"

namespace toolpath {

std::optional<std::string_view> toolCheckMessage(const tools::ToolRecord& tool)
{
    if (tool.kind < tools::kind::None || tool.kind > tools::kind::Chamfer) {
        return kToolKindError;
    }
    zmap::ToolShape shape = zmap::toolShapeFromRecord(tool);
    if (tool.kind >= tools::kind::Cylinder) {
        shape.kind = tools::toLibraryKind(tool.kind);
        return zmap::toolShapeError(shape);
    }
    if (shape.shank.defined && !zmap::partValid(shape.shank)) {
        return zmap::kShankError;
    }
    if (shape.holder.defined && !zmap::partValid(shape.holder)) {
        return zmap::kHolderError;
    }
    return std::nullopt;
}

}  // namespace toolpath

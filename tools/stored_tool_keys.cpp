/*
 * Maps a ToolRecord to the settings layer's stored keys and back: the dimension text goes through
 * dimensionText and splitDimensionText, and the parameter block is encoded and copied byte for
 * byte into the keys' parameters.
 */
#include "tools/stored_tool_keys.h"

#include "tools/dimension_text.h"
#include "tools/param_block.h"

#include <algorithm>

namespace tools {

// The byte copy in toStoredToolKeys needs both arrays to have the same size.
static_assert(kParamBlockSize == settings::kToolBlockSize);

settings::StoredToolKeys toStoredToolKeys(const ToolRecord& tool)
{
    settings::StoredToolKeys keys{dimensionText(tool), {}};
    const ToolParamBlock block = encodeParamBlock(tool);
    std::copy(block.begin(), block.end(), keys.parameters.begin());
    return keys;
}

void applyStoredToolKeys(const settings::StoredToolKeys& keys, ToolRecord& tool)
{
    applyDimensionFields(splitDimensionText(keys.dimension), tool);
    applyParamBlock(keys.parameters, tool);
}

}  // namespace tools

/*
 * Tests a dimension text against an open range by its leading number.
 */
#include "tools/dimension_ranges.h"

#include "platform/number_scan.h"

namespace tools {

bool inOpenRange(std::string_view text, double limit)
{
    const double value = platform::leadingNumber(text);
    return value > 0 && value < limit;
}

}  // namespace tools

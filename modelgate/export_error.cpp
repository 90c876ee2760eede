/*
 * Returns the last export error of a CModelExchange, and a clear error code for any other
 * QLModelgate.
 */
#include "modelgate/export_error.h"

#include "modelgate/model_exchange.h"

namespace modelgate {

std::error_code LastExportError(const QLModelgate& exchange)
{
    const auto* own = dynamic_cast<const CModelExchange*>(&exchange);
    return own != nullptr ? own->lastExportError() : std::error_code{};
}

}  // namespace modelgate

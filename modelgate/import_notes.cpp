/*
 * Returns the last import's notes of a CModelExchange, and clear notes for any other QLModelgate.
 */
#include "modelgate/import_notes.h"

#include "modelgate/model_exchange.h"

namespace modelgate {

ImportNotes LastImportNotes(const QLModelgate& exchange)
{
    const auto* own = dynamic_cast<const CModelExchange*>(&exchange);
    return own != nullptr ? own->lastNotes() : ImportNotes{};
}

}  // namespace modelgate

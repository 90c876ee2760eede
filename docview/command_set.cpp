/*
 * Lookup and listing over a holder's handler map, kept consistent with each other.
 */
#include "docview/command_set.h"

namespace quorel {

const CommandHandler* CommandSet::find(int id) const
{
    const auto it = m_handlers.find(id);
    return it != m_handlers.end() && it->second.run ? &it->second : nullptr;
}

std::vector<int> CommandSet::ids() const
{
    std::vector<int> all;
    for (const auto& [id, handler] : m_handlers) {
        // Same test as find(), so every listed id is one that find returns.
        if (handler.run) {
            all.push_back(id);
        }
    }
    return all;
}

}  // namespace quorel

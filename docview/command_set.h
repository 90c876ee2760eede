#pragma once

// The commands one holder answers (a view, a document, a child frame, the main frame or
// the application): command id -> run, enabled, checked. The command table asks the
// holders along the route (active view, its document, its child frame, the main frame,
// the application) and the first that holds an id runs it and gives its state.
//
// A holder's set is filled by command groups, one file per holder or menu group: a
// group is a function that adds its commands for one holder object. Groups of later
// subsystems are registered once at start-up; the holder applies them when it is made.

#include <functional>
#include <map>
#include <vector>

namespace quorel {

struct CommandHandler {
    std::function<void()> run{};
    std::function<bool()> enabled{};  // empty: always enabled
    std::function<bool()> checked{};  // empty: the command has no check mark
};

class CommandSet {
public:
    // A later add of the same id replaces the earlier handler.
    void add(int id, CommandHandler handler) { m_handlers[id] = std::move(handler); }
    void remove(int id) { m_handlers.erase(id); }
    // The handler of the id, or null; a handler without run counts as none.
    const CommandHandler* find(int id) const;
    bool contains(int id) const { return find(id) != nullptr; }
    std::vector<int> ids() const;

private:
    std::map<int, CommandHandler> m_handlers;
};

// The command groups registered for one kind of holder.
template <class Holder>
class CommandGroups {
public:
    using Group = std::function<void(CommandSet&, Holder&)>;
    void add(Group group) { m_groups.push_back(std::move(group)); }
    void applyTo(CommandSet& set, Holder& holder) const
    {
        for (const Group& group : m_groups) {
            group(set, holder);
        }
    }

private:
    std::vector<Group> m_groups;
};

// The holders a command is looked up in, first first. Commands of the first `guarded`
// holders (those of the active child frame) pass the frame's guard before they run: a
// true from it swallows the command.
struct CommandRoute {
    std::vector<const CommandSet*> holders;
    std::size_t guarded = 0;
    std::function<bool(int id)> guard;
};

}  // namespace quorel

/*
 * Keeps one QAction per command id and sends each trigger to the first handler found: the route's
 * holders in order, then the table's own set, then the tail. Actions start disabled and take their
 * enabled and checked state from updateState, which updateStates runs over every primary action. A
 * second menu text for the same id gets its own item, which mirrors the primary action through its
 * changed signal. execute refreshes the state before triggering, so a stale enabled flag cannot
 * run a command.
 */
#include "app/command_table.h"

namespace quorel {

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

QAction* CommandTable::makeAction(int id, const QString& text)
{
    // The id goes into the action's data so commandIdOf can read it back. The trigger calls run
    // rather than a stored handler, so the handler is looked up afresh each time.
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { run(id); });
    return action;
}

QAction* CommandTable::add(int id, const QString& text, const QKeySequence& shortcut)
{
    const auto first = m_actions.find(id);
    if (first == m_actions.end()) {
        QAction* action = makeAction(id, text);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
        }
        m_actions.emplace(id, action);
        return action;
    }
    QAction* action = first->second;
    // With the primary action's own text, the primary action is reused and both menus share it.
    if (text == action->text()) {
        return action;
    }
    const auto [from, to] = m_otherItems.equal_range(id);
    // An earlier call with this text already made an item, so there is one item per distinct text.
    for (auto it = from; it != to; ++it) {
        if (it->second->text() == text) {
            return it->second;
        }
    }
    // A mnemonic is a menu's own: the same command elsewhere keeps its letter there.
    QAction* item = makeAction(id, text);
    // Copies state from the primary action but not its shortcut, so the key sequence triggers only
    // the primary.
    const auto follow = [action, item] {
        item->setEnabled(action->isEnabled());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        item->setIcon(action->icon());
        item->setStatusTip(action->statusTip());
    };
    follow();
    // The item is the connection's context object, so the mirroring ends when the item is
    // destroyed.
    connect(action, &QAction::changed, item, follow);
    m_otherItems.emplace(id, item);
    return item;
}

QAction* CommandTable::adopt(int id, QAction* action)
{
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { run(id); });
    m_actions[id] = action;
    return action;
}

QAction* CommandTable::action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandTable::bind(int id, CommandHandler handler)
{
    m_own.add(id, std::move(handler));
    // Refreshes the action at once, so a newly bound command shows its state without waiting for
    // the next updateStates.
    if (QAction* a = action(id)) {
        updateState(id, a);
    }
}

CommandTable::Found CommandTable::handlerOf(int id) const
{
    if (m_route) {
        CommandRoute route = m_route();
        // Holders are tried in route order and a null holder is skipped. Only a holder whose index
        // is below route.guarded carries the route's guard; with guarded 1, only the first holder
        // is guarded.
        for (std::size_t i = 0; i < route.holders.size(); ++i) {
            if (const CommandSet* holder = route.holders[i]; holder != nullptr) {
                if (const CommandHandler* handler = holder->find(id)) {
                    return {handler, i < route.guarded ? std::move(route.guard) : std::function<bool(int)>{}};
                }
            }
        }
    }
    // After the route come the table's own set and then the tail, neither of them guarded.
    if (const CommandHandler* handler = m_own.find(id)) {
        return {handler, {}};
    }
    return {m_tail != nullptr ? m_tail->find(id) : nullptr, {}};
}

void CommandTable::run(int id) const
{
    const Found found = handlerOf(id);
    if (found.handler == nullptr) {
        return;
    }
    // The handler may close the holder it belongs to: run a copy.
    const std::function<void()> run = found.handler->run;
    // A guard that returns true for the id vetoes the run.
    if (found.guard && found.guard(id)) {
        return;
    }
    run();
}

void CommandTable::updateState(int id, QAction* action)
{
    const Found found = handlerOf(id);
    if (found.handler == nullptr) {
        action->setEnabled(false);
        return;
    }
    // A handler without an enabled function counts as enabled.
    const bool enabled = !found.handler->enabled || found.handler->enabled();
    action->setEnabled(enabled);
    // Only a handler with a checked function makes the action checkable, and a disabled action is
    // shown unchecked.
    if (found.handler->checked) {
        action->setCheckable(true);
        action->setChecked(enabled && found.handler->checked());
    }
}

void CommandTable::updateStates()
{
    // Only primary actions are updated here; the other items follow them through the changed
    // signal.
    for (const auto& [id, action] : m_actions) {
        updateState(id, action);
    }
}

bool CommandTable::execute(int id)
{
    QAction* a = action(id);
    if (a == nullptr) {
        return false;
    }
    // State is refreshed first, so a command disabled since the last update is refused and false
    // is returned.
    updateState(id, a);
    if (!a->isEnabled()) {
        return false;
    }
    a->trigger();
    return true;
}

int commandIdOf(const QAction* action)
{
    if (action == nullptr) {
        return 0;
    }
    bool ok = false;
    // Data that does not convert to int gives 0.
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

}  // namespace quorel

#include "app/command_table.h"

namespace quorel {

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

QAction* CommandTable::add(int id, const QString& text, const QKeySequence& shortcut)
{
    if (auto it = m_actions.find(id); it != m_actions.end()) {
        return it->second;
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        if (auto it = m_handlers.find(id); it != m_handlers.end() && it->second.run) {
            it->second.run();
        }
    });
    m_actions.emplace(id, action);
    return action;
}

QAction* CommandTable::adopt(int id, QAction* action)
{
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        if (auto it = m_handlers.find(id); it != m_handlers.end() && it->second.run) {
            it->second.run();
        }
    });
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
    m_handlers[id] = std::move(handler);
    if (QAction* a = action(id)) {
        updateState(id, a);
    }
}

void CommandTable::updateState(int id, QAction* action)
{
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second.run) {
        action->setEnabled(false);
        return;
    }
    const bool enabled = !it->second.enabled || it->second.enabled();
    action->setEnabled(enabled);
    if (it->second.checked) {
        action->setCheckable(true);
        action->setChecked(enabled && it->second.checked());
    }
}

void CommandTable::updateStates()
{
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
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

}  // namespace quorel

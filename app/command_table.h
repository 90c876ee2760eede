#pragma once

// Every command of the menus and toolbars as one QAction per id (the id is the action's
// data). A command runs its bound handler; a command that nothing handles yet stays
// disabled, as a command whose handler is not there would be.

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace quorel {

struct CommandHandler {
    std::function<void()> run;
    std::function<bool()> enabled;  // empty: always enabled
    std::function<bool()> checked;  // empty: the command has no check mark
};

class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);

    // The action of the id, made on first use with the menu text; a later call with
    // another text keeps the first one.
    QAction* add(int id, const QString& text, const QKeySequence& shortcut = {});
    // Takes an action made elsewhere (a toolbar's slider or combo) as the command's.
    QAction* adopt(int id, QAction* action);
    QAction* action(int id) const;
    bool contains(int id) const { return m_actions.count(id) != 0; }

    void bind(int id, CommandHandler handler);
    bool isBound(int id) const { return m_handlers.count(id) != 0; }

    // Enables, disables and checks every action from its handler.
    void updateStates();
    // Runs the command as a click on it would, when it is enabled; false otherwise.
    bool execute(int id);

    const std::map<int, QAction*>& actions() const { return m_actions; }

private:
    void updateState(int id, QAction* action);

    std::map<int, QAction*> m_actions;
    std::map<int, CommandHandler> m_handlers;
};

// The command id an action carries; 0 for an action without one.
int commandIdOf(const QAction* action);

}  // namespace quorel

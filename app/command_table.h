#pragma once

// Every command of the menus and toolbars as one QAction per id (the id is the action's
// data). A command runs the handler of the first holder along the route that has it
// (active view, its document, its child frame, then the table's own set: the main
// frame's and the application's commands); a command that no holder has stays disabled.

#include "docview/command_set.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace quorel {

class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);

    // The action of the id, made on first use with the menu text. A later call with
    // another text (the command in a second menu, with that menu's own mnemonic) gives
    // an item of its own: it runs the command and follows the action's state, icon and
    // tip; the shortcut stays the action's alone.
    QAction* add(int id, const QString& text, const QKeySequence& shortcut = {});
    // Takes an action made elsewhere (a toolbar's slider or combo) as the command's.
    QAction* adopt(int id, QAction* action);
    QAction* action(int id) const;
    bool contains(int id) const { return m_actions.count(id) != 0; }

    // The holders before the table's own set, asked afresh for every run and update
    // (the active child frame's view, document and frame).
    void setRoute(std::function<CommandRoute()> route) { m_route = std::move(route); }
    // Binds into the table's own set (the main frame's), after the route's holders.
    void bind(int id, CommandHandler handler);
    CommandSet& Own() { return m_own; }
    // The set the route ends with (after the main frame's, see CMainFrame).
    void setTail(const CommandSet* tail) { m_tail = tail; }
    // Some holder along the route has the id now.
    bool isBound(int id) const { return handlerOf(id).handler != nullptr; }

    // Enables, disables and checks every action from its handler.
    void updateStates();
    // Runs the command as a click on it would, when it is enabled; false otherwise.
    bool execute(int id);

    // The first action of every id (the one the shortcut and the toolbars use).
    const std::map<int, QAction*>& actions() const { return m_actions; }

private:
    struct Found {
        const CommandHandler* handler = nullptr;
        std::function<bool(int)> guard;  // set when the holder is the child frame's
    };
    Found handlerOf(int id) const;
    void run(int id) const;
    void updateState(int id, QAction* action);
    QAction* makeAction(int id, const QString& text);

    std::map<int, QAction*> m_actions;
    std::multimap<int, QAction*> m_otherItems;  // items with another menu's text
    CommandSet m_own;
    const CommandSet* m_tail = nullptr;
    std::function<CommandRoute()> m_route;
};

// The command id an action carries; 0 for an action without one.
int commandIdOf(const QAction* action);

}  // namespace quorel

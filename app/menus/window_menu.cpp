/*
 * Builds the Window menu: the maximize and close-all commands, then a list of the open sub-windows
 * that is rebuilt each time the menu opens. It also adds a Ctrl+F4 action to the frame that closes
 * the active sub-window. listWindows keeps the list's actions in an exclusive action group, which
 * lets it delete the previous set before adding a new one.
 */
#include "docview/command_ids.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace quorel {
namespace {

// The open programs, numbered, the active one checked; choosing one activates it.
void listWindows(QMenu* menu, QActionGroup* list, QMdiArea* area)
{
    // The previous actions are taken out of the menu and deleted before the list is rebuilt, since
    // the group owns them and would otherwise keep them alive.
    for (QAction* old : list->actions()) {
        menu->removeAction(old);
        delete old;
    }
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        const QString name = window->windowTitle();
        // Only the first nine entries get a mnemonic: window 0 reads "&1 title", while window 9
        // reads "10 title" without one.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        auto* action = new QAction(number + name, list);
        action->setCheckable(true);
        action->setChecked(window == area->activeSubWindow());
        QObject::connect(action, &QAction::triggered, area, [area, window] { area->setActiveSubWindow(window); });
        menu->addAction(action);
    }
}

}  // namespace

QMenu* buildWindowMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("窗口(&W)"));
    menu->addAction(t.add(cmd::MaximizeWindow, QStringLiteral("最大窗口(&N)")));
    // CloseAll is the same id that the File menu adds and binds.
    menu->addAction(t.add(cmd::CloseAll, QStringLiteral("关闭所有(&L)")));
    menu->addSeparator();

    QMdiArea* area = c.frame.MdiArea();
    // Maximize is enabled only while a sub-window is active, and it does nothing if none is active
    // when it runs.
    t.bind(cmd::MaximizeWindow, {[area] {
                                     if (QMdiSubWindow* w = area->activeSubWindow()) {
                                         w->showMaximized();
                                     }
                                 },
                                 [area] { return area->activeSubWindow() != nullptr; },
                                 {}});
    auto* list = new QActionGroup(menu);
    list->setExclusive(true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, list, area] { listWindows(menu, list, area); });

    // Ctrl+F4 closes the active program, as in any multiple-document program.
    auto* closeActive = new QAction(&c.frame);
    closeActive->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeActive->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(closeActive, &QAction::triggered, area, [area] { area->closeActiveSubWindow(); });
    c.frame.addAction(closeActive);
    return menu;
}

}  // namespace quorel

#include "docview/command_ids.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace quorel {

QMenu* buildWindowMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("窗口(&W)"));
    menu->addAction(t.add(cmd::MaximizeWindow, QStringLiteral("最大窗口(&N)")));
    menu->addAction(t.add(cmd::CloseAll, QStringLiteral("关闭所有(&L)")));

    QMdiArea* area = c.frame.MdiArea();
    t.bind(cmd::MaximizeWindow, {[area] {
                                     if (QMdiSubWindow* w = area->activeSubWindow()) {
                                         w->showMaximized();
                                     }
                                 },
                                 [area] { return area->activeSubWindow() != nullptr; },
                                 {}});
    return menu;
}

}  // namespace quorel

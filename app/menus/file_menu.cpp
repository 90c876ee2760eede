/*
 * Builds the File menu and keeps its recent-file block current. buildFileMenu registers the fixed
 * commands, creates one table action per recent-file id without placing them, and marks the
 * block's end with a separator. refreshRecentFiles then inserts the entries before that separator
 * each time the menu opens. Close all and exit are bound here to the frame.
 */
#include "docview/command_ids.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"
#include "app/quorel_app.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace quorel {
namespace {

// The recent-file entries between their two separators, rebuilt each time the menu opens.
void refreshRecentFiles(QMenu* menu, QAction* before, CommandTable& commands, const CQuorelApp& app)
{
    // Every recent-file action is taken out first, so each refresh starts from an empty block
    // whatever was shown before.
    for (int id = cmd::FileMruFirst; id <= cmd::FileMruLast; ++id) {
        if (QAction* a = commands.action(id)) {
            menu->removeAction(a);
        }
    }
    const RecentFileList& recent = app.RecentFiles();
    // A capacity of zero means the list is switched off, and the block stays empty.
    if (recent.capacity() == 0) {
        return;
    }
    if (recent.size() == 0) {
        QAction* placeholder = commands.action(cmd::FileMruFirst);
        placeholder->setText(QStringLiteral("最近文件"));
        menu->insertAction(before, placeholder);
        return;
    }
    // The second bound caps the entries at the number of ids. Entries are numbered from 1 with a
    // mnemonic: entry 0 becomes "&1 " followed by its path in native separators. Each one is
    // inserted before the separator, so the entries keep list order.
    for (int i = 0; i < recent.size() && i <= cmd::FileMruLast - cmd::FileMruFirst; ++i) {
        QAction* a = commands.action(cmd::FileMruFirst + i);
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(recent.entry(i))));
        menu->insertAction(before, a);
    }
}

}  // namespace

QMenu* buildFileMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    CQuorelApp& app = c.app;
    QMenu* menu = c.bar.addMenu(QStringLiteral("文件(&F)"));
    menu->addAction(t.add(cmd::FileNew, QStringLiteral("新建(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N)));
    menu->addAction(t.add(cmd::FileOpen, QStringLiteral("打开(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O)));
    menu->addAction(t.add(cmd::FileSave, QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S)));
    menu->addAction(t.add(cmd::FileSaveAs, QStringLiteral("另存为(&A)...")));
    menu->addAction(t.add(cmd::SaveAll, QStringLiteral("保存所有(&D)")));
    menu->addAction(t.add(cmd::CloseAll, QStringLiteral("关闭所有(&L)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::FilePrint, QStringLiteral("打印(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P)));
    menu->addAction(t.add(cmd::FilePrintPreview, QStringLiteral("打印预览(&V)")));
    menu->addAction(t.add(cmd::FilePrintSetup, QStringLiteral("打印设置(&R)...")));
    menu->addSeparator();
    // These actions exist in the table from the start but outside the menu, so the first refresh
    // can take them and rename them.
    for (int id = cmd::FileMruFirst; id <= cmd::FileMruLast; ++id) {
        t.add(id, QStringLiteral("最近文件"));
    }
    QAction* recentEnd = menu->addSeparator();
    menu->addAction(t.add(cmd::AppExit, QStringLiteral("退出(&X)")));

    // New, open, save all and the recent files are the application's (app_commands.cpp).
    CMainFrame& frame = c.frame;
    t.bind(cmd::CloseAll,
           {[&frame] { frame.OnCloseAllDocuments(); }, [&app] { return app.DocumentTemplate() != nullptr; }, {}});
    t.bind(cmd::AppExit, {[&frame] { frame.close(); }, {}, {}});

    QObject::connect(menu, &QMenu::aboutToShow, &t,
                     [menu, recentEnd, &t, &app] { refreshRecentFiles(menu, recentEnd, t, app); });
    refreshRecentFiles(menu, recentEnd, t, app);
    return menu;
}

}  // namespace quorel

/*
 * Builds the right-click edit menu from a fixed table of command ids and labels. Each action asks
 * the host once, at build time, whether its command is enabled, and runs it through the host by id
 * when triggered.
 */
#include "editor/view/view_context_menu.h"

#include "editor/view/editor_host.h"

#include "docview/command_ids.h"

namespace editor {
namespace {

struct MenuItem {
    int id;
    const char* text;
};

// "查找(&F" lacks its parenthesis in the menu the users know; kept as they see it.
constexpr MenuItem kItems[] = {
    {cmd::EditCut, "剪切(&T)"},      {cmd::EditCopy, "复制(&C)"},
    {cmd::EditPaste, "粘贴(&P)"},    {cmd::EditDelete, "&删除"},
    {cmd::EditSelectAll, "全选(&A)"}, {cmd::EditFind, "查找(&F"},
    {cmd::EditReplace, "替换(&E)"},
};

}  // namespace

std::unique_ptr<QMenu> MakeEditContextMenu(IEditorHost& host, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    for (const MenuItem& item : kItems) {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        action->setEnabled(host.CommandEnabled(item.id));
        // The lambda holds host by reference, so the host must outlive the menu. Using the menu as
        // context ties the connection's lifetime to the menu.
        QObject::connect(action, &QAction::triggered, menu.get(), [&host, id = item.id] { host.ExecuteCommand(id); });
    }
    return menu;
}

}  // namespace editor

/*
 * Builds the tool-path view's shortcut menu as a QMenu that the caller owns. It holds the panel
 * item, two submenus of view changes and standard views, the run operations, then refresh and end,
 * with separators between the groups. Every action carries its command id as data, asks the
 * enabled callback once while it is built, and calls execute with its id when triggered.
 */
#include "toolpath/ui/shortcut_menu.h"

#include "docview/command_ids.h"


namespace toolpath {
namespace {

struct MenuItem {
    int id;
    const char* text;
};

constexpr MenuItem kViewChanges[] = {
    {cmd::RotateMode, "动态旋转(&S)"}, {cmd::PanMode, "动态平移(&M)"}, {cmd::ZoomMode, "动态缩放(&C)"},
    {cmd::ZoomWindow, "局部放大(&W)"}, {cmd::ZoomFit, "合适大小(&F)"},
};

constexpr MenuItem kStandardViews[] = {
    {cmd::ViewTop, "顶视图(&T)"},   {cmd::ViewFront, "前视图(&F)"},  {cmd::ViewLeft, "左视图(&L)"},
    {cmd::ViewRight, "右视图(&R)"}, {cmd::ViewIso, "等角视图(&I)"},  {cmd::ViewBottom, "底视图(&B)"},
    {cmd::ViewBack, "后视图(&A)"},
};

constexpr MenuItem kRunOperations[] = {
    {cmd::RunForward, "向前模拟(&K)\tCtrl+H"}, {cmd::RunBackward, "向后模拟(&H)"},
    {cmd::Pause, "暂停(&P)\tCtrl+P"},          {cmd::StepForward, "向前步(&F)"},
    {cmd::StepBack, "向后步(&C)"},             {cmd::ForwardByLayer, "向前层(&A)"},
    {cmd::BackByLayer, "向后层(&D)"},          {cmd::BackToStart, "向后至开头(&G)"},
    {cmd::ForwardToEnd, "向前至最后(&Y)"},
};

// Holds a reference to the caller's enabled callback, so it must not outlive the call of
// MakeShortcutMenu that made it. root is the top menu and serves as the context of every
// connection.
struct MenuBuilder {
    const std::function<bool(int)>& enabled;
    std::function<void(int)> execute;
    QMenu* root;

    void add(QMenu* menu, const MenuItem& item) const
    {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        // The state is read once, when the menu is built; a menu kept and shown again keeps these
        // states.
        action->setEnabled(enabled(item.id));
        // The lambda copies execute and the id rather than capturing the builder, which is gone
        // once MakeShortcutMenu returns. Each action keeps its own copy.
        QObject::connect(action, &QAction::triggered, root, [run = execute, id = item.id] { run(id); });
    }
    template <std::size_t N>
    void addAll(QMenu* menu, const MenuItem (&items)[N]) const
    {
        for (const MenuItem& item : items) {
            add(menu, item);
        }
    }
};

}  // namespace

std::unique_ptr<QMenu> MakeShortcutMenu(const std::function<bool(int id)>& enabled, std::function<void(int id)> execute,
                                        QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    const MenuBuilder builder{enabled, std::move(execute), menu.get()};
    builder.add(menu.get(), {cmd::ShowSimPanel, "显示操作面板(&S)\tCtrl+A"});
    menu->addSeparator();
    // addMenu makes each submenu a child of the top menu, so deleting the top menu deletes the
    // submenus and their actions.
    builder.addAll(menu->addMenu(QStringLiteral("视图变换")), kViewChanges);
    builder.addAll(menu->addMenu(QStringLiteral("视角")), kStandardViews);
    menu->addSeparator();
    builder.addAll(menu.get(), kRunOperations);
    menu->addSeparator();
    builder.add(menu.get(), {cmd::RefreshView, "刷新(&R)"});
    builder.add(menu.get(), {cmd::EndSimulation, "结束(&E)"});
    return menu;
}

}  // namespace toolpath

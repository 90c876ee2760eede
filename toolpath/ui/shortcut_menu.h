#pragma once

// The tool-path view's shortcut menu: the panel, the view changes, the
// standard views, the run operations, refresh and end, each enabled and run through the
// program's commands by id, so it behaves as the main menu does.

#include <QMenu>

#include <functional>
#include <memory>

namespace toolpath {

std::unique_ptr<QMenu> MakeShortcutMenu(const std::function<bool(int id)>& enabled, std::function<void(int id)> execute,
                                        QWidget* parent);

}  // namespace toolpath

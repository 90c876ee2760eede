#pragma once

// The editor view's right-click menu: the edit commands, each enabled and run through
// the program's commands by id, so it behaves as the edit menu does.

#include <QMenu>

#include <memory>

namespace editor {

class IEditorHost;

std::unique_ptr<QMenu> MakeEditContextMenu(IEditorHost& host, QWidget* parent);

}  // namespace editor

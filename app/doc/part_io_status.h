#pragma once

// Where a part import or export shows itself: the status bar's progress control, the
// hint in status pane 0, and the main window that owns the cancel question.

#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QWidget>

#include <functional>

namespace quorel {

class CMainFrame;

struct PartIoStatus {
    QPointer<QProgressBar> progress;
    std::function<void(const QString&)> setHintText;
    // An export shows a hidden status bar so that its progress can be seen.
    std::function<void()> showStatusBar;
    QPointer<QWidget> mainWindow;
};

PartIoStatus partIoStatusOf(CMainFrame& frame);

}  // namespace quorel

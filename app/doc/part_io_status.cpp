/*
 * Builds the PartIoStatus for a main frame. The closures hold a QPointer to the frame, so after
 * the frame is destroyed they do nothing instead of touching a dead window.
 */
#include "app/doc/part_io_status.h"

#include "app/main_frame.h"

#include <QStatusBar>

namespace quorel {

PartIoStatus partIoStatusOf(CMainFrame& frame)
{
    PartIoStatus status;
    status.progress = frame.StatusProgress();
    QPointer<CMainFrame> guarded(&frame);
    status.setHintText = [guarded](const QString& text) {
        if (guarded) {
            guarded->OnSetPaneText(0, text);
        }
    };
    status.showStatusBar = [guarded] {
        // The bar is shown only if it is hidden, so an already visible bar is left as it is.
        if (guarded && !guarded->statusBar()->isVisible()) {
            guarded->statusBar()->show();
        }
    };
    status.mainWindow = &frame;
    return status;
}

}  // namespace quorel

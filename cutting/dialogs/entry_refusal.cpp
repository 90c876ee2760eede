#include "cutting/dialogs/entry_refusal.h"

#include "platform/ui/message_box.h"

#include <QLineEdit>

namespace cutting::dialogs {

void ShowRefusal(const char* message, QWidget& dialog)
{
    platform::ui::showMessage(QString::fromUtf8(message), QMessageBox::Critical, QMessageBox::Ok,
                              QMessageBox::NoButton, &dialog);
}

void RefuseEntry(const char* message, QLineEdit& field, QWidget& dialog)
{
    ShowRefusal(message, dialog);
    field.setFocus();
    // Selecting all leaves the cursor at the end, which scrolls the text's end into view.
    field.selectAll();
}

}  // namespace cutting::dialogs

/*
 * Turns a write's error code into one critical message box naming the file and the error's
 * message; a clear code shows nothing.
 */
#include "app/save_failure.h"

#include "platform/ui/message_box.h"

namespace quorel {

bool ShowSaveFailure(const std::filesystem::path& file, const std::error_code& ec, QWidget* owner)
{
    if (!ec) {
        return false;
    }
    platform::ui::showMessage(
        QStringLiteral("无法保存 %1: %2").arg(QString::fromStdString(file.string()), QString::fromStdString(ec.message())),
        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, owner);
    return true;
}

}  // namespace quorel

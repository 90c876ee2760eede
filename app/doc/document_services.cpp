#include "app/doc/document_services.h"

#include <QFileDialog>

namespace quorel {

QString chooseSavePathWithDialog(const QString& folder)
{
    QFileDialog dialog(nullptr, QString(), folder,
                       QStringLiteral("nc 文件(*.nc);;txt 文件(*.txt);;All Files(*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("nc"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

}  // namespace quorel

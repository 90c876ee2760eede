/*
 * Opens the program save dialog in the given folder, with nc as default extension.
 */
#include "app/doc/document_services.h"

#include "controls/widgets/file_dialogs.h"

namespace quorel {

QString chooseSavePathWithDialog(const QString& folder)
{
    return controls::chooseSaveFile(nullptr, QString(), folder,
                                    QStringLiteral("nc 文件(*.nc);;txt 文件(*.txt);;All Files(*.*)"),
                                    QStringLiteral("nc"));
}

}  // namespace quorel

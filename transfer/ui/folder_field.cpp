/*
 * Creates a titled group holding a folder edit and a browse button. A click asks
 * services.chooseFolder for a folder, starting at the edit's text, and writes the result back
 * ending in "/".
 */
#include "transfer/ui/folder_field.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace transfer::ui {

FolderField makeFolderField(const QString& groupTitle, const QString& browserTitle,
                            const MachineDialogServices& services, QWidget* page)
{
    FolderField field;
    field.group = new QGroupBox(groupTitle, page);
    field.edit = new QLineEdit(field.group);
    field.browse = new QToolButton(field.group);
    field.browse->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* layout = new QHBoxLayout(field.group);
    layout->addWidget(field.edit);
    layout->addWidget(field.browse);
    QLineEdit* edit = field.edit;
    // The slot keeps a reference to services, so the services object must outlive the page. With
    // no chooseFolder set, or an empty answer, the edit stays as it was; "D:/nc" becomes "D:/nc/".
    QObject::connect(field.browse, &QToolButton::clicked, page, [edit, browserTitle, &services, page] {
        if (!services.chooseFolder) {
            return;
        }
        QString chosen = services.chooseFolder(page, browserTitle, edit->text());
        if (chosen.isEmpty()) {
            return;
        }
        if (!chosen.endsWith(QLatin1Char('/'))) {
            chosen += QLatin1Char('/');
        }
        edit->setText(chosen);
    });
    return field;
}

}  // namespace transfer::ui

/*
 * Builds Qt file dialogs, fits their detail columns, runs them modally and returns the first
 * chosen path, or an empty string.
 */
#include "controls/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace controls {

namespace {

constexpr int kNameColumn = 0;

QString chosenFile(QFileDialog& dialog)
{
    // Fitted before exec, so the first display already shows the fitted columns; rejection or no
    // selection gives an empty string.
    fitFileColumns(dialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

}  // namespace

void fitFileColumns(QFileDialog& dialog)
{
    // Looks for the view named treeView; a dialog without one is left unchanged.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) {
        return;
    }
    QHeaderView* header = view->header();
    // The name takes what the others leave, so the date shows without scrolling; a
    // stretched last column would give the date only what the name leaves over.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    // Every column after the name is as wide as its contents.
    for (int column = kNameColumn + 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultSuffix)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return chosenFile(dialog);
}

}  // namespace controls

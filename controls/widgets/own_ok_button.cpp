#include "controls/widgets/own_ok_button.h"

#include <QDialog>
#include <QPushButton>

namespace controls {

void OnOkButton(QDialog& dialog)
{
    dialog.accept();
}

void UseOwnOkButton(QDialog& dialog, QPushButton& ok)
{
    // With no default and no auto-default button, Enter reaches the dialog and finds
    // nothing to click.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    QObject::connect(&ok, &QPushButton::clicked, &dialog, [&dialog] { OnOkButton(dialog); });
}

}  // namespace controls

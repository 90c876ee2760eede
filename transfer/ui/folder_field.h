#pragma once

// The folder rows of the parameter sheet's pages: a group with the folder's edit and a
// browse button that opens the folder browser at the edit's text. A chosen folder ends in
// "/".

#include "transfer/ui/machine_dialog_services.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace transfer::ui {

struct FolderField {
    QGroupBox* group = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* browse = nullptr;
};

FolderField makeFolderField(const QString& groupTitle, const QString& browserTitle,
                            const MachineDialogServices& services, QWidget* page);

// A section's text field, read as the pages read them.
inline constexpr std::size_t kPathBuffer = 260;

}  // namespace transfer::ui

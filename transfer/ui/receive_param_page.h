/*
 * Declares the receive page: built with the sheet's services, filled from one machine by
 * LoadMachine, disabled as a whole by Disable, with each control handed out through an accessor.
 */
#pragma once

// "接收", the receiving options of the transfer parameter sheet.

#include "transfer/ui/machine_dialog_services.h"

#include "platform/ini_file.h"

#include <QWidget>

#include <string>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace transfer::ui {

class CReceiveParamPage : public QWidget {
    Q_OBJECT
public:
    // Longest delete-character set the edit accepts.
    static constexpr int kDeleteChars = 10;

    CReceiveParamPage(const MachineDialogServices& services, QWidget* parent);

    // Overwrites every control from the machine's section; nothing is written back.
    void LoadMachine(const platform::IniFile& file, const std::string& machine);
    void Disable();

    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QLineEdit* BeginEdit() const { return m_begin; }
    QLineEdit* EndEdit() const { return m_end; }
    QLineEdit* DeleteEdit() const { return m_delete; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QToolButton* BrowseButton() const { return m_browse; }
    QCheckBox* SendXonBox() const { return m_sendXon; }
    QCheckBox* DeleteBlankLinesBox() const { return m_deleteBlank; }

private:
    // Held by reference: the services object must outlive the page.
    const MachineDialogServices& m_services;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_delete = nullptr;
    QLineEdit* m_folder = nullptr;
    QToolButton* m_browse = nullptr;
    QCheckBox* m_sendXon = nullptr;
    QCheckBox* m_deleteBlank = nullptr;
};

}  // namespace transfer::ui

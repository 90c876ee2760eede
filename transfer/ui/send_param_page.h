/*
 * Declares the sending page as a widget holding pointers to its child controls, which the
 * constructor parents to the page. LoadMachine fills them, Disable makes them read-only, and the
 * accessors hand the sheet the controls themselves rather than copies of their values.
 */
#pragma once

// "发送", the sending options of the transfer parameter sheet.

#include "transfer/ui/machine_dialog_services.h"

#include "platform/ini_file.h"

#include <QWidget>

#include <string>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace transfer::ui {

class CSendParamPage : public QWidget {
    Q_OBJECT
public:
    // The longest text the ignore-character edit accepts; the page's read buffer is sized from it.
    static constexpr int kIgnoreChars = 10;

    CSendParamPage(const MachineDialogServices& services, QWidget* parent);

    void LoadMachine(const platform::IniFile& file, const std::string& machine);
    void Disable();

    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QLineEdit* DelayEdit() const { return m_delay; }
    QLineEdit* IgnoreEdit() const { return m_ignore; }
    QLineEdit* BeginEdit() const { return m_begin; }
    QLineEdit* EndEdit() const { return m_end; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QToolButton* BrowseButton() const { return m_browse; }
    QCheckBox* WaitXonBox() const { return m_waitXon; }
    QCheckBox* IgnoreNullBox() const { return m_ignoreNull; }
    QCheckBox* IgnoreBlankLinesBox() const { return m_ignoreBlank; }
    QCheckBox* IgnoreLineNumbersBox() const { return m_ignoreNumbers; }

private:
    // Held by reference, so the services object must outlive the page; it supplies the default
    // send folder.
    const MachineDialogServices& m_services;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_ignore = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_folder = nullptr;
    QToolButton* m_browse = nullptr;
    QCheckBox* m_waitXon = nullptr;
    QCheckBox* m_ignoreNull = nullptr;
    QCheckBox* m_ignoreBlank = nullptr;
    QCheckBox* m_ignoreNumbers = nullptr;
};

}  // namespace transfer::ui

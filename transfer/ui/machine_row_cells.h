#pragma once

// The cells the machine dialogs (the chooser, the machine list) show for one machine of
// CommConfig.ini: its port as stored, its baud rate and its parity, each with the value a
// missing or unknown key stands for; and the list those dialogs share: its font, columns,
// whole-row selection and the painting of the selected row.

#include "platform/ini_file.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

class QTreeWidget;

namespace transfer::ui {

struct MachineRowCells {
    QString port;
    QString baudRate;
    QString parity;
    // A port name the transfer engine does not accept (it still shows in its cell).
    bool portRefused = false;
};

MachineRowCells machineRowCells(const platform::IniFile& file, std::string_view machine);

// "串口 " + port + " 不存在".
QString portMissingText(const QString& port);

// Font "宋体" 14 pixels, one selected row at most, whole rows, columns of equal width
// across the list's client width, texts centred, the selected row painted orange.
void setUpMachineList(QTreeWidget& list, const QStringList& headings);

// Adds a row: name, then the machine's cells from file; a refused port is reported by
// its error box (one per such machine) and still shown.
void appendMachineRow(QTreeWidget& list, const platform::IniFile& file, std::string_view machine);

}  // namespace transfer::ui

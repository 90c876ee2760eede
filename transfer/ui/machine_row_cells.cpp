/*
 * Turns a machine's section into the port, baud rate and parity texts of a list row, and sets up
 * and fills the machine lists with those rows. setUpMachineList must run first: appendMachineRow
 * centres as many cells as the list has columns and passes four texts, for name, port, baud rate
 * and parity.
 */
#include "transfer/ui/machine_row_cells.h"

#include "transfer/comm_settings.h"
#include "transfer/ui/selected_row_delegate.h"
#include "transfer/ui/transfer_command_texts.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QFont>
#include <QHeaderView>
#include <QTreeWidget>

#include <array>

namespace transfer::ui {
namespace {

constexpr const char* kDefaultPort = "COM1";
constexpr int kDefaultBaudIndex = 5;
constexpr std::uint32_t kDefaultBaudRate = 9600;
constexpr int kDefaultParityIndex = 1;
constexpr std::size_t kPortBuffer = 260;
constexpr int kListFontPixels = 14;
constexpr std::array<const char*, 5> kParityTexts{"无", "偶", "奇", "标号", "空"};

}  // namespace

MachineRowCells machineRowCells(const platform::IniFile& file, std::string_view machine)
{
    MachineRowCells cells;
    const std::string port = file.readString(machine, "PortName", kDefaultPort, kPortBuffer);
    cells.port = platform::fromGbk(port);
    // A port name with no device path is shown as read but flagged; appendMachineRow then warns
    // yet still adds the row.
    cells.portRefused = !devicePathOfPortName(port).has_value();
    const std::uint32_t baud =
        baudRateOfIndex(file.readInt(machine, "Baudrate", kDefaultBaudIndex)).value_or(kDefaultBaudRate);
    cells.baudRate = QString::number(baud);
    int parity = file.readInt(machine, "Parity", kDefaultParityIndex);
    // Example: Parity=7 or -1 is shown as index 1, "偶"; 0 to 4 index the five texts directly.
    if (parity < 0 || parity >= static_cast<int>(kParityTexts.size())) {
        parity = kDefaultParityIndex;
    }
    cells.parity = QString::fromUtf8(kParityTexts[static_cast<std::size_t>(parity)]);
    return cells;
}

QString portMissingText(const QString& port)
{
    return QString::fromUtf8(texts::kPortPrefix) + port + QString::fromUtf8(texts::kPortMissing);
}

void setUpMachineList(QTreeWidget& list, const QStringList& headings)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kListFontPixels);
    list.setFont(font);
    list.setRootIsDecorated(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setAllColumnsShowFocus(true);
    // The columns share the client width: nothing to scroll sideways.
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setItemDelegate(new SelectedRowDelegate(&list));
    list.setColumnCount(static_cast<int>(headings.size()));
    list.setHeaderLabels(headings);
    list.header()->setDefaultAlignment(Qt::AlignCenter);
    // Every column stretches to an equal share, matching the hidden horizontal scroll bar, and
    // headings stay centred and unmovable.
    list.header()->setSectionResizeMode(QHeaderView::Stretch);
    list.header()->setSectionsMovable(false);
}

void appendMachineRow(QTreeWidget& list, const platform::IniFile& file, std::string_view machine)
{
    const MachineRowCells cells = machineRowCells(file, machine);
    if (cells.portRefused) {
        // The warning is modal under the list's window and comes before the row is created.
        platform::ui::showMessage(portMissingText(cells.port), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, list.window());
    }
    auto* item = new QTreeWidgetItem(&list, {platform::fromGbk(machine), cells.port, cells.baudRate, cells.parity});
    for (int column = 0; column < list.columnCount(); ++column) {
        item->setTextAlignment(column, Qt::AlignCenter);
    }
}

}  // namespace transfer::ui

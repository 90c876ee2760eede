/*
 * Runs a grid whose columns come from the subclass: the constructor builds the grid, headers,
 * widths and buttons, and event filters on the grid and header viewports route left clicks to
 * in-place editors. One editor at most is open, tracked by m_open with its row and column.
 * EndCellEdit commits it into its cell and runs before clicks, scrolls, row operations and section
 * reads or writes change anything. SetSectionText splits the fields into rows of the column count,
 * passing flags to the grid and other fields through acceptField; GetSectionText trims empty
 * trailing rows and lets formatRows write the rest.
 */
#include "nc/ui/controller/table_page.h"

#include "controls/widgets/grid_list.h"
#include "controls/widgets/icon_button.h"
#include "nc/ctl_format.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace nc::ui {
namespace {

constexpr int kRowHeight = 18;
constexpr int kFontPixels = 14;
constexpr int kGridWidth = 464;
constexpr int kGridHeight = 336;
constexpr int kEighths = 8;
// An editor is not opened over a cell smaller than this; openEdit skips only when both sides are
// under it, openCombo when either is.
constexpr int kMinEditorSide = 10;
// Size a combo has before openCombo first places it over a cell.
constexpr int kComboStartWidth = 40;
constexpr int kComboStartHeight = 100;
constexpr int kWidthMargin = 12;
constexpr int kUpIcon = 308;
constexpr int kDownIcon = 309;
constexpr int kLighten = 30;
constexpr QSize kIconButtonSize(32, 26);

QFont pageFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

// The combo list starts with one null per column and setCellCombo fills the combo columns. The
// edit is a child of the grid viewport, so the rectangles visualRect returns place it directly
// over a cell.
CTablePage::CTablePage(std::vector<Column> columns, QWidget* parent)
    : CSectionPage(parent),
      m_columns(std::move(columns)),
      m_combos(m_columns.size(), nullptr),
      m_grid(new controls::CGridListCtrl(this)),
      m_edit(new QLineEdit(m_grid->viewport())),
      m_add(new QPushButton(QStringLiteral("增加"), this)),
      m_delete(new QPushButton(QStringLiteral("删除"), this)),
      m_up(new controls::CIconButton(this)),
      m_down(new controls::CIconButton(this))
{
    m_grid->setObjectName(QStringLiteral("grid"));
    m_add->setObjectName(QStringLiteral("add"));
    m_delete->setObjectName(QStringLiteral("delete"));
    m_up->setObjectName(QStringLiteral("moveUp"));
    m_down->setObjectName(QStringLiteral("moveDown"));
    const QFont font = pageFont();
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    m_grid->SetRowHeight(kRowHeight);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    m_grid->setPalette(palette);
    m_grid->setFixedSize(kGridWidth, kGridHeight);
    m_grid->setColumnCount(static_cast<int>(m_columns.size()));
    QStringList headers;
    for (const Column& column : m_columns) {
        headers << QString::fromUtf8(column.header);
    }
    m_grid->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        m_grid->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignCenter);
    }
    // Widths are shares of the fixed grid width less the frame on both sides. For example, a frame
    // width of 1 gives a client width of 462, and a 3-eighths column gets 462 * 3 / 8 = 173
    // pixels, since the division truncates.
    const int clientWidth = kGridWidth - 2 * m_grid->frameWidth();
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_grid->setColumnWidth(static_cast<int>(i), clientWidth * m_columns[i].widthEighths / kEighths);
    }

    m_edit->setFont(font);
    // Hidden until a text cell is clicked; this one edit serves every text column.
    m_edit->hide();

    m_up->SetIcon(kUpIcon);
    m_down->SetIcon(kDownIcon);
    m_up->setToolTip(QStringLiteral("上移"));
    m_down->setToolTip(QStringLiteral("下移"));
    for (controls::CIconButton* button : {m_up, m_down}) {
        button->setMinimumSize(kIconButtonSize);
        button->DrawBorder(true);
        button->OffsetColor(controls::CIconButton::BackActive, kLighten);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addWidget(m_grid);
    page->addLayout(buttons);

    // A left release in the grid opens an editor, and a left press or release on the header
    // commits the open one.
    m_grid->viewport()->installEventFilter(this);
    m_grid->horizontalHeader()->viewport()->installEventFilter(this);
    // Scrolling moves the cells under an editor that stays put, so an open editor is committed and
    // hidden first.
    connect(m_grid, &controls::CGridListCtrl::scrolled, this, [this] {
        if (m_open != nullptr) {
            EndCellEdit();
            update();
        }
    });
    connect(m_add, &QPushButton::clicked, this, &CTablePage::AddRow);
    connect(m_delete, &QPushButton::clicked, this, &CTablePage::DeleteRow);
    connect(m_up, &QPushButton::clicked, this, &CTablePage::MoveUp);
    connect(m_down, &QPushButton::clicked, this, &CTablePage::MoveDown);
}

CTablePage::~CTablePage()
{
    // The grid outlives this part of the page while the children are destroyed.
    m_grid->viewport()->removeEventFilter(this);
    m_grid->horizontalHeader()->viewport()->removeEventFilter(this);
    disconnect(m_grid, nullptr, this, nullptr);
}

void CTablePage::setCellCombo(int column, QComboBox* combo)
{
    // The viewport becomes the combo's Qt parent so its geometry uses cell rectangles; at throws
    // std::out_of_range for a column outside the table.
    combo->setParent(m_grid->viewport());
    combo->setFont(m_grid->font());
    combo->resize(kComboStartWidth, kComboStartHeight);
    combo->setCurrentIndex(0);
    combo->hide();
    m_combos.at(static_cast<std::size_t>(column)) = combo;
}

QComboBox* CTablePage::CellCombo(int column) const
{
    // Null for a column outside the table as well as for a column that was given no combo.
    return column >= 0 && column < static_cast<int>(m_combos.size()) ? m_combos[static_cast<std::size_t>(column)]
                                                                      : nullptr;
}

QString CTablePage::CellText(int row, int column) const
{
    const QTableWidgetItem* item = m_grid->item(row, column);
    // A cell that has no item yet reads as empty text.
    return item != nullptr ? item->text() : QString();
}

std::string CTablePage::cellGbk(int row, int column) const { return gbkOf(CellText(row, column)); }

void CTablePage::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = m_grid->item(row, column);
    if (item == nullptr) {
        // Column 0's item also carries the row's flag, so an item is only ever added.
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
}

bool CTablePage::acceptField(int, std::string_view) const { return true; }

bool CTablePage::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == m_grid->horizontalHeader()->viewport()) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            EndCellEdit();
        }
    } else if (watched == m_grid->viewport() && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            // rowAt and columnAt give -1 for a point outside every row or column, which
            // onCellClicked treats as a click on empty space.
            onCellClicked(m_grid->rowAt(at.y()), m_grid->columnAt(at.x()));
        }
    }
    // The event is passed on, so the grid still handles the click itself, including toggling a
    // flag column.
    return CSectionPage::eventFilter(watched, event);
}

void CTablePage::onCellClicked(int row, int column)
{
    // The clicked row becomes the row the buttons act on, and a click below the last row makes it
    // -1.
    m_selected = row;
    if (row < 0 || column < 0) {
        EndCellEdit();
        return;
    }
    // Every kind closes the previous editor first; a flag click opens nothing, since the grid
    // toggles the flag itself.
    switch (m_columns[static_cast<std::size_t>(column)].kind) {
    case ColumnKind::Text:
        EndCellEdit();
        openEdit(row, column);
        break;
    case ColumnKind::Combo:
        EndCellEdit();
        openCombo(row, column);
        break;
    case ColumnKind::Flag:
        EndCellEdit();
        break;
    }
}

void CTablePage::openEdit(int row, int column)
{
    QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
    // The label rectangle, drawn a little inside the cell frame.
    cell.setLeft(cell.left() + (column == 0 ? -3 : 1));
    cell.setTop(cell.top() + 2);
    cell.setRight(cell.right() - (column == 0 ? 3 : 2));
    // Only a cell under 10 pixels on both sides is skipped, so an 8-wide, 18-high cell still gets
    // an editor.
    if (cell.width() < kMinEditorSide && cell.height() < kMinEditorSide) {
        return;
    }
    m_edit->setGeometry(cell);
    m_edit->setText(CellText(row, column));
    m_edit->show();
    m_edit->setFocus();
    m_edit->selectAll();
    m_grid->scrollToItem(m_grid->item(row, column));
    // Recorded so that EndCellEdit knows which cell to write and which widget to hide.
    m_open = m_edit;
    m_openRow = row;
    m_openColumn = column;
}

void CTablePage::openCombo(int row, int column)
{
    QComboBox* combo = CellCombo(column);
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
    // The drop-down list is the combo's own popup, so the box covers the cell only.
    const QRect box(cell.left() + 1, cell.top() - 2, m_grid->columnWidth(column) - 1, cell.height() + 2);
    // A column with no combo opens nothing, so m_open stays null and a later EndCellEdit does
    // nothing.
    if (combo == nullptr || box.width() < kMinEditorSide || box.height() < kMinEditorSide) {
        return;
    }
    combo->setGeometry(box);
    const QString text = CellText(row, column);
    // The first item starting with the cell text, ignoring case, is selected; for example a cell
    // holding "ab" picks the first item starting with "AB" or "ab". With no match the combo keeps
    // its previous index.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            break;
        }
    }
    combo->show();
    combo->setFocus();
    m_open = combo;
    m_openRow = row;
    m_openColumn = column;
}

void CTablePage::EndCellEdit()
{
    if (m_open == nullptr) {
        return;
    }
    // The cell is written only if its row still exists; the editor is hidden and the open state
    // cleared in either case.
    if (m_openRow >= 0 && m_openRow < m_grid->rowCount()) {
        // m_open is either a combo or the shared edit, and the text comes from whichever one is
        // open.
        const auto* combo = qobject_cast<QComboBox*>(m_open);
        setCellText(m_openRow, m_openColumn, combo != nullptr ? combo->currentText() : m_edit->text());
    }
    m_open->hide();
    m_open = nullptr;
    m_openRow = -1;
    m_openColumn = -1;
}

void CTablePage::selectAndShow(int row)
{
    m_selected = row;
    m_grid->setFocus();
    // A negative row, as after the last remaining row is deleted, clears the grid's selection.
    if (row < 0) {
        m_grid->clearSelection();
        return;
    }
    m_grid->selectRow(row);
    m_grid->setCurrentCell(row, 0);
    m_grid->scrollToItem(m_grid->item(row, 0));
}

void CTablePage::AddRow()
{
    EndCellEdit();
    int row = m_grid->rowCount();
    // With a valid selection the new row goes just below it, otherwise at the end; for example,
    // selection 2 in 5 rows inserts at 3.
    if (m_selected >= 0 && m_selected < m_grid->rowCount()) {
        m_grid->clearSelection();
        row = m_selected + 1;
    }
    m_grid->insertRow(row);
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        // Every cell gets an empty item before fillNewRow writes the new row's texts and flag.
        setCellText(row, column, QString());
    }
    fillNewRow(row);
    selectAndShow(row);
}

void CTablePage::DeleteRow()
{
    if (m_selected < 0 || m_selected >= m_grid->rowCount()) {
        return;
    }
    // Nothing happens without Yes, and No is the default button; the open editor is committed only
    // after the deletion is confirmed.
    if (platform::ui::showMessage(QStringLiteral("你确定要删除此项目吗?"), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        return;
    }
    EndCellEdit();
    // The flag lives on the row, so the rows after it keep theirs.
    m_grid->removeRow(m_selected);
    // The same index now holds the next row. For example, deleting row 4 of 5 selects row 3, and
    // deleting the only row gives -1.
    selectAndShow(std::min(m_selected, m_grid->rowCount() - 1));
}

void CTablePage::MoveUp()
{
    // Needs at least two rows and a selected row below the first.
    if (m_grid->rowCount() < 2 || m_selected < 1 || m_selected >= m_grid->rowCount()) {
        return;
    }
    EndCellEdit();
    m_grid->MoveRow(m_selected, m_selected - 1);
    selectAndShow(m_selected - 1);
}

void CTablePage::MoveDown()
{
    // Needs at least two rows and a selected row above the last.
    if (m_grid->rowCount() < 2 || m_selected < 0 || m_selected >= m_grid->rowCount() - 1) {
        return;
    }
    EndCellEdit();
    m_grid->MoveRow(m_selected, m_selected + 1);
    selectAndShow(m_selected + 1);
}

std::string CTablePage::GetSectionText()
{
    EndCellEdit();
    // Trailing rows whose first cell is empty are removed from the grid itself before formatting,
    // while empty rows in between stay.
    while (m_grid->rowCount() > 0 && CellText(m_grid->rowCount() - 1, 0).isEmpty()) {
        m_grid->removeRow(m_grid->rowCount() - 1);
    }
    return formatRows();
}

bool CTablePage::SetSectionText(std::string_view text)
{
    EndCellEdit();
    // The old rows are cleared before the text is checked, so a refused section leaves the grid
    // empty or partly filled.
    m_grid->setRowCount(0);
    const std::vector<std::string_view> fields = SplitFields(text);
    const std::size_t columns = m_columns.size();
    // An empty section, or one whose field count is not a multiple of the column count, is refused
    // before any row is added; for example, 7 fields for 3 columns fail and 6 give two rows.
    if (fields.empty() || fields.size() % columns != 0) {
        return false;
    }
    // Rows are added one at a time, so a bad field leaves the earlier rows and part of the current
    // row in the grid.
    for (std::size_t first = 0; first < fields.size(); first += columns) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string_view field = fields[first + column];
            const int c = static_cast<int>(column);
            // A flag column's field becomes the grid's row flag and is not written into a cell.
            if (m_columns[column].kind == ColumnKind::Flag) {
                bool flag = false;
                if (!readFlagField(field, flag)) {
                    return false;
                }
                m_grid->SetRowFlag(row, flag);
            } else {
                if (!acceptField(c, field)) {
                    return false;
                }
                setCellText(row, c, textOf(field));
            }
        }
    }
    // Runs only after every row was accepted.
    widenColumns();
    return true;
}

// The last column's index, whatever its kind.
int CTablePage::lastTextColumn() const { return static_cast<int>(m_columns.size()) - 1; }

void CTablePage::widenColumns()
{
    const QFontMetrics metrics(m_grid->font());
    // Columns 0, 1 and the last grow to fit their widest text plus a 12-pixel margin and never
    // shrink; for example, a 100-pixel column whose widest text measures 120 becomes 132.
    for (int column : {0, 1, lastTextColumn()}) {
        int widest = m_grid->columnWidth(column);
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(CellText(row, column)) + kWidthMargin);
        }
        m_grid->setColumnWidth(column, widest);
    }
}

}  // namespace nc::ui

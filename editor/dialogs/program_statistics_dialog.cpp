/*
 * Builds a read-only two-column list from a fixed row table, in which each row has a label and,
 * where it has a number, a pointer to the ProgramCounts field to show. CountProgram runs once in
 * the constructor over the given program, and fillRows writes one list item per table row. The
 * column widths are set once, at the first show, after the layout has sized the list.
 */
#include "editor/dialogs/program_statistics_dialog.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/report_lists.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace editor {
namespace {

constexpr int kCloseIcon = 307;
constexpr int kListFontPixels = 14;
constexpr int kDialogWidth = 280;
constexpr int kDialogHeight = 260;

struct Row {
    const char* label;
    // As a pointer to member, one table serves every count field; fillRows reads it as
    // counts.*value.
    std::int64_t ProgramCounts::*value;  // null: no number
};

// The labels keep their spaces: they indent the rows under "其中".
constexpr Row kRows[] = {
    {"程序总行数", &ProgramCounts::lines},
    {"  其中", nullptr},
    {"     空行数", &ProgramCounts::emptyLines},
    {"", nullptr},
    {"总字符数", &ProgramCounts::characters},
    {"  其中", nullptr},
    {"     空格数", &ProgramCounts::spaces},
    {"     最长行字符数", &ProgramCounts::longest},
    {"     最短行字符数 ", &ProgramCounts::shortest},
};

}  // namespace

CProgramStatisticsDlg::CProgramStatisticsDlg(const CProgramText* text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("程序统计"));
    resize(kDialogWidth, kDialogHeight);

    m_list = new controls::CAutoWidthListCtrl(this);
    m_list->setHeaderHidden(true);
    m_list->setColumnCount(2);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    QPalette palette = m_list->palette();
    const QColor border = palette.color(QPalette::Window);
    // The list's base colour takes the window colour, so the list blends into the dialog.
    palette.setColor(QPalette::Base, border);
    m_list->setPalette(palette);
    // 宋体 is found through the font configuration's fallback where it is not installed.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kListFontPixels);
    font.setWeight(QFont::Normal);
    m_list->setFont(font);

    m_close = new controls::CIconButton(QStringLiteral("关闭"), this);
    m_close->SetIcon(kCloseIcon);
    m_close->setToolTip(QStringLiteral("关闭"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    // A null program leaves the list without rows; the dialog still opens.
    if (text != nullptr) {
        fillRows(CountProgram(*text));
    }
}

void CProgramStatisticsDlg::fillRows(const ProgramCounts& counts)
{
    for (const Row& row : kRows) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromUtf8(row.label));
        // Label-only rows, the "其中" headers and the blank spacer, get no second column.
        if (row.value != nullptr) {
            item->setText(1, QString::fromStdString(FormatWithThousands(counts.*row.value)));
        }
    }
}

// The columns share the list's client width 2 : 1 once the layout has sized it.
void CProgramStatisticsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_columnsSet) {
        return;
    }
    m_columnsSet = true;
    // activate lays the dialog out now, so the viewport width is settled; a width of 270 gives
    // columns of 180 and 90 pixels.
    layout()->activate();
    const int width = m_list->viewport()->width();
    m_list->header()->resizeSection(0, 2 * width / 3);
    m_list->header()->resizeSection(1, width / 3);
}

}  // namespace editor

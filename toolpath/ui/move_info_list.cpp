/*
 * Sets up an eleven-row, two-column table. The labels are fixed in column 0 at construction, and
 * column 1 holds values written by Show and Clear through SetValue, which skips unchanged text.
 * Rows stretch to fill the height. Every resize splits the width one to four between the columns.
 * Editing, selection and focus are off, and mouse presses are accepted without reaching the base
 * class.
 */
#include "toolpath/ui/move_info_list.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <array>

namespace toolpath::ui {
namespace {

// The array size is tied to kRows, so each row has exactly one label.
constexpr std::array<const char*, CMoveInfoList::kRows> kLabels = {
    "TYPE:", " X1 =", " Y1 =", " Z1 =", " X2 =", " Y2 =", " Z2 =", " CX =", " CY =", " CZ =", " RA =",
};
constexpr int kColumns = 2;
constexpr int kFontPixels = 14;
// The label column takes a fifth of the width, the value column the rest.
constexpr int kLabelShare = 1;
constexpr int kShares = 5;

}  // namespace

CMoveInfoList::CMoveInfoList(QWidget* parent) : QTableWidget(kRows, kColumns, parent)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    setFont(font);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The headers are hidden, so these labels are never seen.
    setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral(" ")});
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < kRows; ++row) {
        setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(kLabels[static_cast<std::size_t>(row)])));
        setItem(row, 1, new QTableWidgetItem);
    }
}

void CMoveInfoList::Show(const MoveInfo& info)
{
    SetValue(0, QString::fromStdString(info.type));
    // Without values, the value rows keep whatever they showed before.
    if (!info.values) {
        return;
    }
    // The values are not bounded by kRows: SetValue skips rows that have no item, so any extra
    // values are dropped.
    for (std::size_t i = 0; i < info.values->size(); ++i) {
        SetValue(static_cast<int>(i) + 1, QString::fromStdString((*info.values)[i]));
    }
}

void CMoveInfoList::Clear()
{
    for (int row = 0; row < kRows; ++row) {
        SetValue(row, {});
    }
}

// A row out of range gives an empty string, because item returns null.
QString CMoveInfoList::Value(int row) const { return item(row, 1) != nullptr ? item(row, 1)->text() : QString(); }

QString CMoveInfoList::Label(int row) const { return item(row, 0) != nullptr ? item(row, 0)->text() : QString(); }

void CMoveInfoList::SetValue(int row, const QString& text)
{
    // Text is written only when it differs, which avoids item updates for an unchanged value.
    if (QTableWidgetItem* cell = item(row, 1); cell != nullptr && cell->text() != text) {
        cell->setText(text);
    }
}

// Accepting the event without calling the base class keeps the view from selecting, focusing or
// starting a drag.
void CMoveInfoList::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CMoveInfoList::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CMoveInfoList::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    const int width = viewport()->width();
    // A 500-pixel viewport, for example, gives 100 to the labels and 400 to the values. The value
    // column takes the remainder, so rounding leaves no gap.
    setColumnWidth(0, width * kLabelShare / kShares);
    setColumnWidth(1, width - width * kLabelShare / kShares);
}

}  // namespace toolpath::ui

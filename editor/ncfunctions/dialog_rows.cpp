/*
 * Builds the right-aligned "确定" and "取消" row of the NC function dialogs, and reads numbers out of
 * line edits. boundedValue accepts only a whole number within its limits and otherwise reports to
 * the user; numberOf and integerOf never report and turn any text into a number.
 */
#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/own_ok_button.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor::ncfunctions {

ButtonRow makeButtonRow(QDialog& dialog, bool ownOk)
{
    ButtonRow row;
    row.layout = new QHBoxLayout;
    // The buttons belong to the dialog; the layout has no parent until the caller adds it to the
    // dialog's layout.
    row.ok = new QPushButton(QStringLiteral("确定"), &dialog);
    row.cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    QObject::connect(row.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (ownOk) {
        controls::UseOwnOkButton(dialog, *row.ok);
    } else {
        row.ok->setDefault(true);
        QObject::connect(row.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    return row;
}

std::optional<std::int64_t> boundedValue(QLineEdit& edit, std::int64_t minimum, std::int64_t maximum)
{
    bool ok = false;
    // Surrounding spaces are ignored, but text that is not a whole number fails: "12.5" and "" are
    // refused like values out of range.
    const qlonglong value = edit.text().trimmed().toLongLong(&ok);
    if (ok && value >= minimum && value <= maximum) {
        return value;
    }
    platform::ui::showMessage(QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(minimum).arg(maximum),
                              QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, edit.window());
    // The edit's text is selected so the next typing replaces the refused value.
    edit.setFocus();
    edit.selectAll();
    return std::nullopt;
}

double numberOf(const QLineEdit& edit) { return platform::leadingNumber(edit.text().toStdString()); }

int integerOf(const QLineEdit& edit)
{
    const double value = numberOf(edit);
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Truncates toward zero and then clamps to int: 1000.9 gives 1000, −3.9 gives −3, 1e12 gives
    // 2147483647.
    return static_cast<int>(std::clamp(std::trunc(value), kLow, kHigh));
}

}  // namespace editor::ncfunctions

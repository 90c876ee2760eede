#pragma once

// The port list's entries as the popup shows them: the name the settings store followed by
// the device it opens, when that is another path (a COM name, a by-id link), so the user
// sees which adapter a long by-id name is.

#include <QStyledItemDelegate>

namespace transfer::ui {

class PortListDelegate : public QStyledItemDelegate {
public:
    // The entry's device, beside its text.
    static constexpr int kDeviceRole = Qt::UserRole;

    using QStyledItemDelegate::QStyledItemDelegate;
    static QString shownText(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace transfer::ui

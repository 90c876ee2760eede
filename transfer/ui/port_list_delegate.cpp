/*
 * Replaces each port entry's drawn text with its name plus, when different, its device.
 */
#include "transfer/ui/port_list_delegate.h"

namespace transfer::ui {

QString PortListDelegate::shownText(const QModelIndex& index)
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString device = index.data(kDeviceRole).toString();
    // Two spaces separate them: name A with device B shows as "A  (B)".
    return device.isEmpty() || device == name ? name : name + QStringLiteral("  (") + device + QLatin1Char(')');
}

void PortListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

}  // namespace transfer::ui

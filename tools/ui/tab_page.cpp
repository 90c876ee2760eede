/*
 * Provides the shared base of the tool dialog tabs: control lookup by numeric object name, keeping
 * Escape, Return and Enter from reaching the host dialog, and conversion of the packed Colour into
 * QColor.
 */
#include "tools/ui/tab_page.h"

#include <QKeyEvent>

namespace tools::ui {

namespace {
bool isSwallowedKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
}  // namespace

QColor toQColor(Colour colour)
{
    // Red is the lowest byte, green the next, blue the third; for example 0x00FF8040 gives red
    // 0x40, green 0x80, blue 0xFF.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Colour fromQColor(const QColor& colour)
{
    return rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

CTabPage::CTabPage(QWidget* parent) : QWidget(parent) {}

QWidget* CTabPage::Control(int id) const
{
    // findChild searches all descendants; if two widgets share an id, either may be returned.
    return findChild<QWidget*>(QString::number(id));
}

void CTabPage::keyPressEvent(QKeyEvent* event)
{
    if (isSwallowedKey(event)) {
        // Accepting stops the event here, so it never reaches the dialog's default-button or
        // reject handling.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tools::ui

/*
 * Gives read-outs the dialog's window colour and an 11-point font, and gives close buttons their
 * text, icon and tip.
 */
#include "toolpath/ui/query_dialog_look.h"

#include "controls/widgets/icon_button.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace toolpath {

void SetReadOutLook(QWidget& readOut)
{
    QPalette palette = readOut.palette();
    // The text area's Base colour takes the Window colour, so the read-out blends into the dialog.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    readOut.setPalette(palette);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(kReadOutPoints);
    readOut.setFont(font);
}

void SetCloseLook(controls::CIconButton& button)
{
    button.setText(QStringLiteral("关闭"));
    button.SetIcon(kCloseIcon);
    button.setToolTip(QStringLiteral("关闭"));
    // With autoDefault off, Enter does not trigger close.
    button.setAutoDefault(false);
}

}  // namespace toolpath

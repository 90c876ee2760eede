/*
 * Turns a command's SVG picture into a toolbar icon, drawn at 22 and 44 pixels so both the normal
 * and the large toolbar size have a pixmap of their own.
 */
#include "app/toolbar_icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quorel {

QIcon loadToolbarIcon(const std::filesystem::path& appFolder, int commandId)
{
    const auto file = appFolder / "Resource" / "toolbar" / (std::to_string(commandId) + ".svg");
    std::error_code ec;
    // The error_code form returns false instead of throwing, so an unreadable folder also gives
    // the empty icon.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    if (!renderer.isValid()) {
        return {};
    }
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kToolbarIconSize * scale, kToolbarIconSize * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quorel

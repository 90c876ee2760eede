/*
 * Loads icons by numeric id from folder/icons/id.svg, where the folder is a function-local static
 * set by SetResourceIconFolder. Both ResourceIcon overloads go through render, which draws the SVG
 * onto a transparent pixmap and wraps it in a QIcon.
 */
#include "controls/widgets/resource_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <string>

namespace controls {

namespace {

std::filesystem::path& folder()
{
    static std::filesystem::path resourceFolder;
    return resourceFolder;
}

QIcon render(int id, QSize size)
{
    const auto file = folder() / "icons" / (std::to_string(id) + ".svg");
    std::error_code ec;
    // An unset folder or a missing file gives a null icon; the error_code keeps is_regular_file
    // from throwing.
    if (folder().empty() || !std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    if (!renderer.isValid()) {
        return {};
    }
    // An empty size, as the one-argument overload passes, falls back to the drawing's own size.
    if (size.isEmpty()) {
        size = renderer.defaultSize();
    }
    QPixmap pixmap(size);
    // Filling with transparent first keeps the pixmap's uninitialised pixels out of the icon's
    // background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

void SetResourceIconFolder(const std::filesystem::path& resourceFolder)
{
    folder() = resourceFolder;
}

const std::filesystem::path& ResourceIconFolder()
{
    return folder();
}

QIcon ResourceIcon(int id)
{
    return render(id, {});
}

QIcon ResourceIcon(int id, int side)
{
    return render(id, QSize(side, side));
}

}  // namespace controls

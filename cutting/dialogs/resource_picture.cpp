/*
 * Loads a named picture from the Resource folder under the application folder given.
 */
#include "cutting/dialogs/resource_picture.h"

#include <QString>

namespace cutting::dialogs {

QPixmap ResourcePicture(const std::filesystem::path& appFolder, std::string_view name)
{
    const std::filesystem::path file = appFolder / "Resource" / name;
    return QPixmap(QString::fromStdString(file.string()));
}

}  // namespace cutting::dialogs

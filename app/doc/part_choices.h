#pragma once

// What the part import and save-part dialogs give the document's part commands, and the
// dialogs themselves as the commands run them.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace quorel {

// What the part import dialog returns.
struct PartImportChoice {
    QString path;
    std::string tolerance;  // as typed
    QColor colour;
    int showPart = 1;
};

// What the save-part dialog returns.
struct PartExportChoice {
    QString path;
    bool binary = true;
};

// The dialogs, run modally; nullopt when cancelled.
using PartImportDialog =
    std::function<std::optional<PartImportChoice>(const QString& path, const std::string& tolerance)>;
using PartExportDialog = std::function<std::optional<PartExportChoice>()>;

}  // namespace quorel

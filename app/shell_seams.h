#pragma once

// The desktop services the shell dialogs reach through a function, so tests answer them:
// opening a file or web address, and the folder browser.

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace quorel {

// Opens url with the desktop's program for it; false when nothing could.
using UrlLauncher = std::function<bool(const QUrl& url)>;

// The folder browser (owner, title, start folder) → chosen folder, or empty.
using FolderChooser = std::function<QString(QWidget* owner, const QString& title, const QString& start)>;

}  // namespace quorel

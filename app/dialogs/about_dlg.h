#pragma once

// "About Quorel": the program icon, the version text (the registry key) and the project's
// web and mail addresses; the web link opens through the given launcher.

#include "app/shell_seams.h"

#include <QDialog>

class QLabel;

namespace quorel {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kVersionId = 1152;

    explicit CAboutDlg(UrlLauncher launcher, QWidget* parent = nullptr);

    QLabel* VersionText() const { return m_version; }
    QLabel* WebLink() const { return m_link; }

private:
    UrlLauncher m_launcher;
    QLabel* m_version = nullptr;
    QLabel* m_link = nullptr;
};

}  // namespace quorel

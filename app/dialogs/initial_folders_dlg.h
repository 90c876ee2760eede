#pragma once

// "初始目录" (command 32961): the five starting folders of the file dialogs, Path.ini.
// An empty setting stands for the documents folder; OK writes the folders that changed.

#include "app/shell_seams.h"
#include "settings/path_settings.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <system_error>

class QLineEdit;
class QPushButton;

namespace quorel {

class CInitialFoldersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFolderCount = 5;

    CInitialFoldersDlg(std::filesystem::path configFolder, QString documentsFolder, FolderChooser chooser,
                       QWidget* parent = nullptr);

    QLineEdit* Edit(int index) const { return m_edits[static_cast<std::size_t>(index)]; }
    QPushButton* BrowseButton(int index) const { return m_browse[static_cast<std::size_t>(index)]; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* OkButton() const { return m_ok; }
    // The outcome of OK's write (none before OK).
    std::error_code WriteResult() const { return m_written; }

private:
    void browse(int index);
    void onOk();
    settings::PathSettings shownFolders() const;

    std::filesystem::path m_configFolder;
    QString m_documents;
    FolderChooser m_chooser;
    settings::PathSettings m_start;
    std::array<QLineEdit*, kFolderCount> m_edits{};
    std::array<QPushButton*, kFolderCount> m_browse{};
    QPushButton* m_restore = nullptr;
    QPushButton* m_ok = nullptr;
    std::error_code m_written;
};

}  // namespace quorel

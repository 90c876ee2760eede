#pragma once

// "机床及控制系统设置": which controller definition the program uses, a summary of it
// (machine, kind, description), and the way to create, edit and copy definitions in the
// controller editor. Files it writes are replaced whole or not at all.

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class CIconButton;
class CLockableEdit;
}  // namespace controls

namespace nc::ui {

class CControllerEditorDlg;

class CControllerSetupDlg final : public QDialog {
    Q_OBJECT
public:
    // Asks for a file: folder, title, filter; empty when cancelled.
    using FileChooser = std::function<QString(const QString& folder, const QString& title, const QString& filter)>;
    // Runs an editor made by the dialog (new or edit) and returns its result; tests drive it.
    using EditorRunner = std::function<int(CControllerEditorDlg& editor)>;

    // storedPath: the path Simulator.ini holds (empty when none); appFolder: the folder
    // that holds Controller/.
    CControllerSetupDlg(const QString& storedPath, const std::filesystem::path& appFolder, QWidget* parent = nullptr);
    ~CControllerSetupDlg() override;

    // After OK: the chosen path and whether it differs from the stored one.
    const QString& Path() const { return m_path; }
    bool Changed() const { return m_changed; }

    bool ShowFileInfo(const QString& path);
    bool ShowTextInfo(std::string_view text);
    static bool FileExists(const QString& path);

    void SetOpenChooser(FileChooser chooser) { m_chooseOpen = std::move(chooser); }
    void SetSaveChooser(FileChooser chooser) { m_chooseSave = std::move(chooser); }
    void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }

    // The buttons' actions.
    void OnImport();
    void OnNew();
    void OnEdit();
    void OnSaveAs();
    void OnOK();

private:
    QString defaultPath() const;
    QString controllerFolder() const;
    int runEditor(CControllerEditorDlg& editor);
    void enableFileButtons(bool enabled);

    std::filesystem::path m_appFolder;
    QString m_path;
    QString m_storedPath;
    bool m_changed = false;
    QLineEdit* m_pathField;
    controls::CIconButton* m_browse;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_saveAs;
    controls::CLockableEdit* m_machine;
    controls::CLockableEdit* m_kind;
    QPlainTextEdit* m_description;
    FileChooser m_chooseOpen;
    FileChooser m_chooseSave;
    EditorRunner m_runEditor;
};

}  // namespace nc::ui

#pragma once

// The controller editor: seven pages on flat tabs, one per section of a definition file.
// It opens empty (the factory defaults) for a new definition or loaded from a file for
// editing; at OK it collects the file text and checks the rotary axes. It writes nothing:
// its creator writes the text (and, for a new definition, to the chosen path).

#include "nc/ctl_format.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <string>

namespace controls {
class CFlatTabCtrl;
}

namespace nc::ui {

class CSectionPage;
class CMachinePage;
class CMultiAxisPage;
class CTablePage;

class CControllerEditorDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kNewTitle = "新建机床及控制系统";
    static constexpr const char* kEditTitle = "编辑机床及控制系统";
    static constexpr int kMultiAxisTab = 1;

    // Asks where a new definition goes: folder, title, filter; empty when cancelled.
    using SavePathChooser = std::function<QString(const QString& folder, const QString& title, const QString& filter)>;

    // path: the definition to load (empty for none). The title also gives the mode.
    CControllerEditorDlg(const QString& path, const QString& title, QWidget* parent = nullptr);

    // Reads a definition's sections; false when it cannot be read or holds fewer than seven.
    bool ReadFile(const QString& path);

    void SetSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // After OK: the whole file text, and in new mode the chosen path.
    const std::string& FileText() const { return m_fileText; }
    const QString& SavePath() const { return m_savePath; }
    bool FileLoaded() const { return m_fileLoaded; }
    bool EditMode() const { return m_editMode; }

    controls::CFlatTabCtrl* Tabs() const { return m_tabs; }
    CSectionPage* Page(int section) const { return m_pages.at(static_cast<std::size_t>(section)); }

    // The OK button's action: the dialog ends with OK only when the checks pass.
    void BuildFileText();

private:
    void fillPages(bool showTemplate);
    void onTabChanged(int index);
    void onLoadFile(const QString& path);
    bool ValidateAxes();
    void ShowMultiAxisTab();
    void endCellEdits(const QWidget* except);

    QString m_filePath;
    bool m_fileLoaded = false;
    bool m_editMode = false;
    ControllerSections m_sections;
    std::string m_fileText;
    QString m_savePath;
    controls::CFlatTabCtrl* m_tabs;
    CMachinePage* m_machine;
    CMultiAxisPage* m_multiAxis;
    CTablePage* m_addresses;
    CTablePage* m_instructions;
    std::array<CSectionPage*, kSectionCount> m_pages{};  // in file order
    SavePathChooser m_chooseSavePath;
};

}  // namespace nc::ui

#pragma once

// "程序保存", the save page of the editor settings sheet: autosave, its interval in
// minutes and the question before each autosave.

#include <QString>
#include <QWidget>

#include <filesystem>

class QCheckBox;
class QLabel;

namespace controls {
class CIntegerEdit;
}

namespace editor {

class CEditorSavePage : public QWidget {
    Q_OBJECT
public:
    explicit CEditorSavePage(std::filesystem::path configFolder, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnRestoreDefaults();

    // The controls' values as the sheet's OK reads them.
    struct Values {
        bool autoSave = false;
        bool promptToSave = false;
        QString interval;
    };
    Values ReadControls() const;

    QCheckBox* AutoSaveBox() const { return m_autoSave; }
    QCheckBox* PromptBox() const { return m_prompt; }
    controls::CIntegerEdit* IntervalEdit() const { return m_interval; }

private:
    void Show(bool factory);
    void EnableInterval(bool on);

    std::filesystem::path m_configFolder;
    QCheckBox* m_autoSave;
    QCheckBox* m_prompt;
    QLabel* m_intervalLabel;
    controls::CIntegerEdit* m_interval;
};

}  // namespace editor

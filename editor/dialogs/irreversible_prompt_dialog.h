#pragma once

// The question before an NC function that clears the undo history: save first, run
// directly, or cancel. Its "不再显示此窗口" box writes bPrompt to Editor.ini at once,
// whatever the answer.

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QPushButton;

namespace editor {

class CIrreversiblePromptDlg : public QDialog {
    Q_OBJECT
public:
    enum Result { kNone = 0, kSaveFirst = 1, kRunDirectly = 2, kCancel = 3 };

    explicit CIrreversiblePromptDlg(std::filesystem::path configFolder, QWidget* parent = nullptr);

    int GetResult() const { return m_result; }
    // Cleared once "不再显示此窗口" is ticked.
    bool ShowFlag() const { return m_showFlag; }

    QCheckBox* DontShowBox() const { return m_dontShow; }
    QPushButton* SaveFirstButton() const { return m_saveFirst; }
    QPushButton* RunDirectlyButton() const { return m_runDirectly; }
    QPushButton* CancelButton() const { return m_cancel; }

    void reject() override;

private:
    void OnDontShow(bool ticked);

    std::filesystem::path m_configFolder;
    int m_result = kNone;
    bool m_showFlag = true;
    QCheckBox* m_dontShow;
    QPushButton* m_saveFirst;
    QPushButton* m_runDirectly;
    QPushButton* m_cancel;
};

}  // namespace editor

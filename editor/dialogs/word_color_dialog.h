#pragma once

// "字颜色": the letter colours and the line-number colour of one editor view. It changes
// the caller's table in place and never writes Editor.ini; its restore buttons read the
// factory colours (section Default) from it.

#include "settings/editor_settings.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QPushButton;

namespace controls {
class CColorSwatch;
}

namespace editor {

class CLetterColorComboBox;

// Entries 0 … 28 by the letter colour index, then the line-number colour.
inline constexpr std::size_t kLineNumberWordColour = settings::kLetterColourCount;
using WordColours = std::array<settings::Colour, settings::kLetterColourCount + 1>;

class CWordColorDlg : public QDialog {
    Q_OBJECT
public:
    CWordColorDlg(WordColours& table, std::filesystem::path configFolder, QWidget* parent = nullptr);

    void OnLetterColor();
    void OnLineNumberColor();
    void OnRestoreAll();
    void OnRestoreOne();

    CLetterColorComboBox* LetterCombo() const { return m_letters; }
    controls::CColorSwatch* LetterSwatch() const { return m_letterSwatch; }
    controls::CColorSwatch* LineNumberSwatch() const { return m_lineNumberSwatch; }
    QPushButton* LetterColorButton() const { return m_letterButton; }
    QPushButton* LineNumberColorButton() const { return m_lineNumberButton; }
    QPushButton* RestoreAllButton() const { return m_restoreAll; }
    QPushButton* RestoreOneButton() const { return m_restoreOne; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control that last set a colour: it decides what "单项恢复默认" restores.
    enum class LastUsed { None, LetterCombo, LetterButton, LineNumberButton, RestoreAll, RestoreOne };

    bool hasLetter() const { return m_current >= 0 && m_current < static_cast<int>(settings::kLetterColourCount); }
    settings::EditorSettings factoryOver() const;
    void showSwatches();

    WordColours& m_table;
    std::filesystem::path m_configFolder;
    int m_current = -1;
    LastUsed m_lastUsed = LastUsed::None;
    CLetterColorComboBox* m_letters;
    controls::CColorSwatch* m_letterSwatch;
    controls::CColorSwatch* m_lineNumberSwatch;
    QPushButton* m_letterButton;
    QPushButton* m_lineNumberButton;
    QPushButton* m_restoreAll;
    QPushButton* m_restoreOne;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace editor

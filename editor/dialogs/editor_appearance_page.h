#pragma once

// "外观", the appearance page of the editor settings sheet: the letter colours (or one
// colour for all text), the background and line-number colours, the program and
// line-number fonts and the display flags, read from Editor.ini when it opens. Only the
// sheet's OK writes them.

#include "settings/editor_settings.h"

#include <QWidget>

#include <filesystem>

class QCheckBox;
class QPushButton;

namespace controls {
class CColorSwatch;
}

namespace editor {

class CLetterColorComboBox;

class CEditorAppearancePage : public QWidget {
    Q_OBJECT
public:
    // The grey the unused letter or single-colour swatch shows.
    static constexpr QRgb kUnusedSwatch = qRgb(212, 208, 200);

    explicit CEditorAppearancePage(std::filesystem::path configFolder, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnRestoreDefaults();
    void OnProgramFont();
    void OnLineNumberFont();
    // The page's colours, fonts and flags into s.
    void StoreInto(settings::EditorSettings& s) const;

    CLetterColorComboBox* LetterCombo() const { return m_letters; }
    QCheckBox* SingleColourBox() const { return m_single; }
    controls::CColorSwatch* LetterSwatch() const { return m_swatches[kLetter]; }
    controls::CColorSwatch* SingleSwatch() const { return m_swatches[kSingle]; }
    QPushButton* LetterButton() const { return m_buttons[kLetter]; }
    QPushButton* SingleButton() const { return m_buttons[kSingle]; }
    QPushButton* RestoreButton() const { return m_restore; }

private:
    // The colour rows: swatch and button of each.
    enum Row { kLetter, kSingle, kBackground, kLineNumber, kLineNumberBackground, kRows };

    settings::Colour* colourOf(Row row);
    void OnColour(Row row);
    void ApplySingleColourLook();
    void ShowValues();

    std::filesystem::path m_configFolder;
    settings::EditorSettings m_values;
    int m_current = 0;
    CLetterColorComboBox* m_letters;
    QCheckBox* m_single;
    controls::CColorSwatch* m_swatches[kRows];
    QPushButton* m_buttons[kRows];
    QCheckBox* m_showLineNumbers;
    QCheckBox* m_hScroll;
    QCheckBox* m_vScroll;
    QCheckBox* m_prompt;
    QPushButton* m_restore;
};

}  // namespace editor

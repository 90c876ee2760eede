#pragma once

// The print page of the editor settings sheet: whether a header and a footer are printed,
// what each shows (page number, page X of Y, file name, date or a text of the user's) and
// where, the page set-up of the active editor view, and the factory choices.

#include "settings/editor_settings.h"

#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace editor::print {

class CEditorPrintPage : public QWidget {
    Q_OBJECT
public:
    // configFolder holds Editor.ini; printSetup runs the page set-up of the active editor
    // view (nothing when there is none).
    CEditorPrintPage(std::filesystem::path configFolder, std::function<void()> printSetup, QWidget* parent = nullptr);

    // Reads the choices from Editor.ini and shows them.
    void OnInitDialog();
    // The factory choices, with both texts empty.
    void OnRestoreDefaults();
    void OnPrintSetup();

    // The page's choices, for the sheet's OK.
    void StoreInto(settings::EditorSettings& s) const;

    // One part: the header (0) or the footer (1).
    QCheckBox* PartCheck(int part) const { return m_parts[part].check; }
    QComboBox* ItemCombo(int part) const { return m_parts[part].combo; }
    QLineEdit* TextEdit(int part) const { return m_parts[part].edit; }
    QRadioButton* PositionButton(int part, int position) const { return m_parts[part].positions[position]; }

private:
    struct Part {
        QCheckBox* check = nullptr;
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        std::array<QRadioButton*, 3> positions{};
        bool enabled = false;
        int item = 0;
        int position = 1;
        QString text;
    };

    QWidget* BuildPart(Part& part, const QString& title);
    void Load(const settings::EditorSettings& s, bool emptyTexts);
    // Shows a part's values; emptyDisabledEdit also empties an edit that is disabled.
    void ShowPart(Part& part, bool emptyDisabledEdit);
    void ShowEdit(Part& part);
    void OnToggled(Part& part);
    void OnItemChanged(Part& part, int item);

    std::filesystem::path m_configFolder;
    std::function<void()> m_printSetup;
    std::array<Part, 2> m_parts;
};

}  // namespace editor::print

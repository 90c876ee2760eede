#pragma once

// The machine page ("机床"): machine and kind, description, reference point, and the
// template a new definition starts from (the factory defaults or an existing file).

#include "nc/ui/controller/section_page.h"

#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class CLockableEdit;
}

namespace nc::ui {

class CMachinePage final : public CSectionPage {
    Q_OBJECT
public:
    static constexpr int kGeneralTemplate = 1;
    static constexpr int kFileTemplate = 2;
    // The description is kept to this many bytes.
    static constexpr std::size_t kDescriptionBytes = 100;

    // Asks for a definition file to start from: the folder to show, the proposed file
    // (empty for none), the title and the filter. Empty when the user cancelled.
    using FileChooser =
        std::function<QString(const QString& folder, const QString& proposed, const QString& title, const QString& filter)>;

    explicit CMachinePage(QWidget* parent = nullptr);

    std::string GetSectionText() override;
    // Shows the template group as asked (also when the section is refused).
    bool SetSectionText(std::string_view text) override { return SetSectionText(text, true); }
    bool SetSectionText(std::string_view text, bool showTemplate);
    void SetDefaults() override;

    // The kind written by the last GetSectionText (-1 when none was selected).
    int MachineKind() const { return m_machineKind; }
    int TemplateSource() const { return m_templateSource; }
    // The kind selected now.
    int SelectedKind() const;

    // Asks the editor to load a file into every page, or to reset them all for an empty
    // path; without an editor listening: "操作失败".
    void SendLoadRequest(const QString& path);
    // 1 to 254 bytes, and a file that opens for reading.
    static bool FileExists(const QString& path);

    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

signals:
    void loadRequested(QString path);

private:
    void onGeneralClicked();
    void onFromFileClicked();
    void onBrowse();
    void showTemplate(bool shown);

    QComboBox* m_machine;
    QComboBox* m_kind;
    QPlainTextEdit* m_description;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QLineEdit* m_z;
    QGroupBox* m_template;
    QRadioButton* m_general;
    QRadioButton* m_fromFile;
    controls::CLockableEdit* m_path;
    QPushButton* m_browse;
    int m_machineKind = -1;
    int m_templateSource = kGeneralTemplate;
    FileChooser m_chooseFile;
};

}  // namespace nc::ui

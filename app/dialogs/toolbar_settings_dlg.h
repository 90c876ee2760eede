#pragma once

// The "工具栏" dialog (command 32770): shows or hides each of the main frame's eight
// toolbars, switches text labels per toolbar (not kept) and large icons for all of them
// (kept at once as DisLargeIcons of Quorel.ini).

#include "app/toolbar_table.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>

class QCheckBox;
class QListWidget;
class QToolBar;

namespace controls {
class CIconButton;
}

namespace quorel {

// What the dialog works on: the frame's toolbars, how the frame shows one, and where the
// large-icons choice is kept.
struct ToolbarDialogHost {
    std::array<QToolBar*, kToolbarCount> toolbars{};
    std::function<void(int index, bool show)> showToolbar;
    std::filesystem::path configFolder;
    bool* largeIcons = nullptr;  // the application's copy of DisLargeIcons
};

class CToolbarSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTextLabelsId = 1047;
    static constexpr int kLargeIconsId = 1048;

    explicit CToolbarSettingsDlg(ToolbarDialogHost host, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QCheckBox* TextLabels() const { return m_textLabels; }
    QCheckBox* LargeIcons() const { return m_largeIcons; }
    controls::CIconButton* CloseButton() const { return m_close; }

private:
    void selectToolbar(int index);
    void onCheckChanged(int index, bool checked);
    void onTextLabels();
    void onLargeIcons();

    ToolbarDialogHost m_host;
    QListWidget* m_list = nullptr;
    QCheckBox* m_textLabels = nullptr;
    QCheckBox* m_largeIcons = nullptr;
    controls::CIconButton* m_close = nullptr;
    int m_selected = -1;
    std::array<bool, kToolbarCount> m_shown{};
    std::array<bool, kToolbarCount> m_withText{};
    bool m_large = false;
};

}  // namespace quorel

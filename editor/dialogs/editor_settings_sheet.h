#pragma once

// "程序编辑设置": the editor settings in tabbed pages over a flat tab control. OK checks
// the autosave interval and writes Editor.ini; Cancel leaves the file as it was. Nothing
// the program holds changes: the new settings apply from the next start.

#include <QDialog>
#include <QRect>

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

class QPushButton;

namespace controls {
class CFlatTabCtrl;
}

namespace editor {

namespace print {
class CEditorPrintPage;
}

class CEditorAppearancePage;
class CEditorSavePage;

class CEditorSettingsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageLeft = 2;
    static constexpr int kPageRight = 4;
    static constexpr int kPageBottom = 4;
    static constexpr int kPageBelowTabs = 5;

    // printSetup runs the page set-up of the active editor view (the print page's button).
    CEditorSettingsSheet(std::filesystem::path configFolder, std::function<void()> printSetup,
                         QWidget* parent = nullptr);

    // OK: refuses a zero interval while autosave is on, else writes and closes.
    void SaveSettings();

    controls::CFlatTabCtrl* Tabs() const { return m_tabs; }
    CEditorAppearancePage* AppearancePage() const { return m_appearance; }
    CEditorSavePage* SavePage() const { return m_save; }
    print::CEditorPrintPage* PrintPage() const { return m_print; }
    QWidget* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    // The pages' rectangle in the tab control.
    QRect PageArea() const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSelChange(int index);
    void placePages();

    std::filesystem::path m_configFolder;
    controls::CFlatTabCtrl* m_tabs;
    CEditorAppearancePage* m_appearance;
    CEditorSavePage* m_save;
    print::CEditorPrintPage* m_print;
    std::vector<QWidget*> m_pages;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace editor

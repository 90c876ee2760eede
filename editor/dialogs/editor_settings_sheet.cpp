/*
 * Builds the editor settings dialog from three pages that lie over a flat tab control, and shows
 * only the page whose tab is current. On OK it checks the save page's interval, then writes all
 * three pages' values through settings::writeEditorSettings. The tabs hold empty placeholder
 * widgets, and the pages are children of the tab control itself; placePages sizes each page to
 * PageArea on every resize and show. The constructor calls each page's OnInitDialog right after
 * creating all three pages, and SaveSettings reads the pages only when OK is clicked.
 */
#include "editor/dialogs/editor_settings_sheet.h"

#include "editor/dialogs/editor_appearance_page.h"
#include "editor/dialogs/editor_save_page.h"
#include "editor/print/editor_print_page.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/own_ok_button.h"
#include "platform/ui/message_box.h"
#include "settings/editor_settings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

namespace editor {
namespace {

constexpr int kSheetWidth = 520;
constexpr int kSheetHeight = 400;

// Whether the interval reads as 0 minutes: its leading digits, none (an empty text) being
// 0. Digits beyond an int are no zero.
bool isZeroInterval(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    int value = 0;
    // from_chars stops at the first non-digit and leaves value at 0 when no digit leads. So "" and
    // "abc" count as zero, and so does " 0 " after trimming; "15" does not, and "99999999999"
    // overflows int and is reported as not zero.
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return error != std::errc::result_out_of_range && value == 0;
}

}  // namespace

CEditorSettingsSheet::CEditorSettingsSheet(std::filesystem::path configFolder, std::function<void()> printSetup,
                                           QWidget* parent)
    : QDialog(parent), m_configFolder(std::move(configFolder))
{
    setWindowTitle(QStringLiteral("程序编辑设置"));
    resize(kSheetWidth, kSheetHeight);

    // Each page has the tab control as parent so it lies over the tab body; m_pages keeps the
    // pages in tab order, which OnSelChange matches against the tab index.
    m_tabs = new controls::CFlatTabCtrl(this);
    m_appearance = new CEditorAppearancePage(m_configFolder, m_tabs);
    m_save = new CEditorSavePage(m_configFolder, m_tabs);
    m_print = new print::CEditorPrintPage(m_configFolder, std::move(printSetup), m_tabs);
    m_pages = {m_appearance, m_save, m_print};
    // The tabs carry the labels; the pages lie over the body in the page area.
    const char* titles[] = {"外观", "程序保存", "程序打印"};
    for (const char* title : titles) {
        // The placeholders only carry the labels, one per page in m_pages, in the same order.
        m_tabs->addTab(new QWidget, QString::fromUtf8(title));
    }
    m_appearance->OnInitDialog();
    m_save->OnInitDialog();
    m_print->OnInitDialog();

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    // The own-OK helper accepts; this sheet checks and writes first.
    disconnect(m_ok, &QPushButton::clicked, this, nullptr);
    connect(m_ok, &QPushButton::clicked, this, &CEditorSettingsSheet::SaveSettings);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CEditorSettingsSheet::OnSelChange);
    m_tabs->setCurrentIndex(0);
    // After the first addTab the index is already 0, so setCurrentIndex emits no currentChanged
    // and this call is what hides the second and third pages.
    OnSelChange(0);
}

QRect CEditorSettingsSheet::PageArea() const
{
    const QRect client = m_tabs->rect();
    // With the first tab's bottom at y = 24 and a tab control 520 pixels wide, the area starts at
    // (2, 29) and ends at x = 515, 4 pixels above the bottom.
    const int top = m_tabs->TabRect(0).bottom() + kPageBelowTabs;
    return QRect(QPoint(client.left() + kPageLeft, top),
                 QPoint(client.right() - kPageRight, client.bottom() - kPageBottom));
}

void CEditorSettingsSheet::placePages()
{
    for (QWidget* page : m_pages) {
        page->setGeometry(PageArea());
        // raise keeps each page above its siblings in the tab control, so the placeholder bodies
        // never cover it.
        page->raise();
    }
}

void CEditorSettingsSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePages();
}

void CEditorSettingsSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placePages();
}

void CEditorSettingsSheet::OnSelChange(int index)
{
    // Only the page at index is shown; an index outside 0..2, such as -1, hides all three.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(static_cast<int>(i) == index);
    }
    if (index >= 0 && index < static_cast<int>(m_pages.size())) {
        m_pages[static_cast<std::size_t>(index)]->setFocus();
    }
    update();
}

void CEditorSettingsSheet::SaveSettings()
{
    const CEditorSavePage::Values save = m_save->ReadControls();
    // The interval is checked only while autosave is ticked; a refused OK keeps the dialog open
    // with nothing written.
    if (save.autoSave && isZeroInterval(save.interval)) {
        platform::ui::showMessage(QStringLiteral("自动保存时间间隔不能为0，请重新输入"), QMessageBox::Critical,
                                  QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // values starts from its defaults and each page fills in its own fields; the interval goes to
    // the writer as its raw text.
    settings::EditorSettings values;
    m_appearance->StoreInto(values);
    m_print->StoreInto(values);
    values.autoSave = save.autoSave;
    values.promptToSave = save.promptToSave;
    if (const std::error_code error = settings::writeEditorSettings(m_configFolder, values, save.interval.toStdString())) {
        platform::ui::showMessage(QStringLiteral("无法写入 Editor.ini：") + QString::fromStdString(error.message()),
                                  QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // Accepted only after a successful write, so a write error leaves the dialog open for another
    // try or Cancel.
    accept();
}

}  // namespace editor

/*
 * Keeps a definition's seven section texts in m_sections in file order, with m_pages holding the
 * page for each index. The constructor reads the file when a path is given, builds the pages on
 * tabs and then fills the pages from the sections; with no path it gives every page its defaults
 * instead. A load request from the machine page rereads the sections and refills the pages. OK
 * runs BuildFileText: in new mode it first asks for a save path, then it collects every page's
 * text into m_fileText and accepts the dialog only when ValidateAxes passes.
 */
#include "nc/ui/controller/controller_editor_dlg.h"

#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/flat_tab_ctrl.h"
#include "nc/ui/controller/address_page.h"
#include "nc/ui/controller/canned_cycle_page.h"
#include "nc/ui/controller/instruction_page.h"
#include "nc/ui/controller/machine_page.h"
#include "nc/ui/controller/motion_page.h"
#include "nc/ui/controller/multi_axis_page.h"
#include "nc/ui/controller/program_format_page.h"
#include "platform/app_paths.h"
#include "platform/ui/message_box.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nc::ui {
namespace {

// Kinds 1 and above check the fourth-axis direction, and kinds 3 and above the fifth as well; a
// kind outside 0 to 5 fails the check.
constexpr int kFirstFourAxisKind = 1;
constexpr int kFirstFiveAxisKind = 3;
constexpr int kLastKind = 5;

const char* const kTabCaptions[kSectionCount] = {"机床", "多轴参数", "地址功能", "运动功能", "固定循环", "其它", "指令格式"};

QString brokenFileMessage() { return QStringLiteral("机床及控制系统文件不存在或损坏"); }

// The three texts all read as exactly zero.
bool zeroVector(const std::array<std::string, CMultiAxisPage::kKeptTexts>& kept, int first)
{
    // This reads kept[first] through kept[first + 2]. For example, "0", "0.0", "0" counts as zero,
    // while "0", "0", "1" does not.
    for (int i = first; i < first + 3; ++i) {
        if (ReadFieldFloat(kept[static_cast<std::size_t>(i)]) != 0.0F) {
            return false;
        }
    }
    return true;
}

}  // namespace

CControllerEditorDlg::CControllerEditorDlg(const QString& path, const QString& title, QWidget* parent)
    : QDialog(parent),
      m_filePath(path),
      m_tabs(new controls::CFlatTabCtrl(this)),
      m_machine(new CMachinePage),
      m_multiAxis(new CMultiAxisPage),
      m_addresses(new CAddressPage),
      m_instructions(new CInstructionPage)
{
    if (!m_filePath.isEmpty()) {
        // The file is read before the pages exist; they are filled only once all the tabs are
        // built.
        m_fileLoaded = ReadFile(m_filePath);
    }
    setWindowTitle(title);
    // The title is compared with kEditTitle ignoring case, and any other title means new mode.
    m_editMode = title.compare(QString::fromUtf8(kEditTitle), Qt::CaseInsensitive) == 0;

    // The order must follow the section indices, because fillPages and BuildFileText pair
    // m_pages[i] with m_sections[i].
    m_pages = {m_machine, m_multiAxis, m_addresses, new CMotionPage, new CCannedCyclePage, new CProgramFormatPage,
               m_instructions};
    for (int i = 0; i < kSectionCount; ++i) {
        m_tabs->addTab(m_pages[static_cast<std::size_t>(i)], QString::fromUtf8(kTabCaptions[i]));
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // OK ends the dialog only through the checks.
    connect(ok, &QPushButton::clicked, this, &CControllerEditorDlg::BuildFileText);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    if (!m_filePath.isEmpty()) {
        if (m_fileLoaded) {
            // Outside edit mode the loaded file is shown as a template for the new definition.
            fillPages(!m_editMode);
        } else {
            // SetDefaults is not called on this path.
            platform::ui::showMessage(brokenFileMessage(), QMessageBox::Warning);
        }
    } else {
        for (CSectionPage* page : m_pages) {
            page->SetDefaults();
        }
    }
    m_tabs->setCurrentIndex(0);
    // This is connected after the first tab is selected, so that selection does not run
    // onTabChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CControllerEditorDlg::onTabChanged);
    connect(m_machine, &CMachinePage::loadRequested, this, &CControllerEditorDlg::onLoadFile);
}

bool CControllerEditorDlg::ReadFile(const QString& path)
{
    std::optional<ControllerSections> sections = ReadControllerSections(path.toStdString());
    if (!sections) {
        return false;
    }
    m_sections = std::move(*sections);
    return true;
}

void CControllerEditorDlg::fillPages(bool showTemplate)
{
    // Every page is given its section; one message for any that refuse theirs.
    bool allRead = m_machine->SetSectionText(m_sections[kSectionMachine], showTemplate);
    for (int i = kSectionMultiAxis; i < kSectionCount; ++i) {
        // The call comes before && so that every page gets its section even after an earlier page
        // refuses its own.
        allRead = m_pages[static_cast<std::size_t>(i)]->SetSectionText(m_sections[static_cast<std::size_t>(i)]) && allRead;
    }
    if (!allRead) {
        platform::ui::showMessage(brokenFileMessage(), QMessageBox::Warning);
    }
}

void CControllerEditorDlg::onLoadFile(const QString& path)
{
    // An empty path resets every page to its defaults.
    if (path.isEmpty()) {
        for (CSectionPage* page : m_pages) {
            page->SetDefaults();
        }
        return;
    }
    // ReadFile changes m_sections only when it succeeds, so a failure leaves both the sections and
    // the pages as they were.
    if (!ReadFile(path)) {
        platform::ui::showMessage(brokenFileMessage(), QMessageBox::Warning);
        return;
    }
    fillPages(true);
}

void CControllerEditorDlg::endCellEdits(const QWidget* except)
{
    // Each table page except the one being shown ends its open cell edit.
    for (CTablePage* page : {m_addresses, m_instructions}) {
        if (page != except) {
            page->EndCellEdit();
        }
    }
}

void CControllerEditorDlg::onTabChanged(int index)
{
    QWidget* shown = m_tabs->widget(index);
    // The multi-axis page is given the machine kind every time it is shown, so it follows the
    // machine page's current choice.
    if (index == kMultiAxisTab) {
        m_multiAxis->ApplyMachineKind(m_machine->SelectedKind());
    }
    endCellEdits(shown);
    if (shown != nullptr) {
        shown->setFocus();
    }
    update();
}

void CControllerEditorDlg::ShowMultiAxisTab()
{
    // setCurrentIndex on the tab already shown emits no change, so onTabChanged is called directly
    // here.
    if (m_tabs->currentIndex() == kMultiAxisTab) {
        onTabChanged(kMultiAxisTab);
    } else {
        m_tabs->setCurrentIndex(kMultiAxisTab);
    }
}

bool CControllerEditorDlg::ValidateAxes()
{
    const int kind = m_machine->MachineKind();
    if (kind < 0 || kind > kLastKind) {
        return false;
    }
    // refuse brings up the multi-axis tab, focuses and selects the first field of the faulty
    // vector, and shows the message over that page. It returns false, so the dialog stays open.
    const auto refuse = [this](int firstKept, const char* message) {
        ShowMultiAxisTab();
        QLineEdit* field = m_multiAxis->NumberField(firstKept);
        field->setFocus();
        field->selectAll();
        platform::ui::showMessage(QString::fromUtf8(message), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, m_multiAxis);
        return false;
    };
    const auto& kept = m_multiAxis->KeptTexts();
    if (kind >= kFirstFourAxisKind && zeroVector(kept, CMultiAxisPage::kFourthDirection)) {
        return refuse(CMultiAxisPage::kFourthDirection, "第四轴方向向量错误");
    }
    if (kind >= kFirstFiveAxisKind && zeroVector(kept, CMultiAxisPage::kFifthDirection)) {
        return refuse(CMultiAxisPage::kFifthDirection, "第五轴方向向量错误");
    }
    return true;
}

void CControllerEditorDlg::BuildFileText()
{
    if (!m_editMode) {
        // The current folder is set again after the chooser returns.
        platform::SetCurrentDirToAppFolder();
        const QString folder = QString::fromStdString((platform::appFolder() / "Controller").string());
        const QString title = QStringLiteral("保存机床及控制系统文件");
        const QString filter = QStringLiteral("ctl 文件(*.ctl)");
        // A chooser given through SetSavePathChooser takes the place of the file dialog.
        const QString chosen = m_chooseSavePath ? m_chooseSavePath(folder, title, filter)
                                                : controls::chooseSaveFile(this, title, folder, filter);
        if (chosen.isEmpty()) {
            return;
        }
        m_savePath = chosen;
        // ".ctl" is added only when the name has no suffix: "mill" becomes "mill.ctl", while
        // "mill.txt" stays as it is.
        if (QFileInfo(m_savePath).suffix().isEmpty()) {
            m_savePath += QStringLiteral(".ctl");
        }
        platform::SetCurrentDirToAppFolder();
    }
    // The sections and m_fileText are rebuilt before the axis check, so they hold the text of this
    // attempt even when the check refuses it.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_sections[i] = m_pages[i]->GetSectionText();
    }
    m_fileText = JoinSections(m_sections);
    if (ValidateAxes()) {
        accept();
    }
}

}  // namespace nc::ui

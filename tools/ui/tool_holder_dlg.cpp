/*
 * Builds the modal dialog that edits one complete tool on two pages, tool and holder, and starts
 * it according to an Opening record filled by one of the factories. The constructor builds both
 * pages and loads them either from a given record or for a mode and library name. OK reads both
 * pages and writes the checked result into m_Tool. It uses the simulator check when the library
 * name is empty and the solid-tool check otherwise. A failed check is shown and points the user at
 * its tab and field. Save and Load move a tool between the pages and the library file named by the
 * services.
 */
#include "tools/ui/tool_holder_dlg.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "platform/ui/message_box.h"
#include "tools/tool_data.h"
#include "tools/tool_library.h"
#include "tools/ui/holder_page.h"
#include "tools/ui/tool_library_dlg.h"
#include "tools/ui/tool_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools::ui {

namespace {

constexpr const char* kLibraryRecordMarker = "Tool";
constexpr const char* kLoadFailed = "从刀库载入刀具失败";

QPushButton* button(const char* text, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    // No default button: Enter does nothing in this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void showError(const QString& text, QWidget* owner)
{
    platform::ui::showMessage(text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, owner);
}

}  // namespace

// An empty library name selects the simulator check in OnOkButton and shows both Save and Load.
// With no given tool, the pages start from the mode alone.
std::unique_ptr<CToolHolderDlg> CToolHolderDlg::ForSimulator(std::uint8_t mode, ToolPageServices services)
{
    return std::unique_ptr<CToolHolderDlg>(new CToolHolderDlg({"", mode, false, std::nullopt, false}, std::move(services)));
}

// Like ForSimulator, but both pages are constructed with the given tool. fromRecord stays false,
// so they are still loaded for the mode afterwards.
std::unique_ptr<CToolHolderDlg> CToolHolderDlg::ForSimulatorTool(const ToolRecord& tool, std::uint8_t mode,
                                                                 ToolPageServices services)
{
    return std::unique_ptr<CToolHolderDlg>(new CToolHolderDlg({"", mode, false, tool, false}, std::move(services)));
}

// A non-empty name hides Save, and Load stays visible only when numbered is true. For example,
// ("TOOL", 0, true) shows Load, while ("TOOL", 0, false) shows neither button.
std::unique_ptr<CToolHolderDlg> CToolHolderDlg::ForLibrary(const std::string& libraryName, std::uint8_t mode,
                                                           bool numbered, ToolPageServices services)
{
    return std::unique_ptr<CToolHolderDlg>(
        new CToolHolderDlg({libraryName, mode, numbered, std::nullopt, false}, std::move(services)));
}

// The marker name makes this a library opening, so the solid check applies and Save is hidden.
// numbered keeps Load shown, and fromRecord makes the constructor load both pages from the tool
// instead of for mode 0.
std::unique_ptr<CToolHolderDlg> CToolHolderDlg::ForRecord(const ToolRecord& tool, ToolPageServices services)
{
    return std::unique_ptr<CToolHolderDlg>(
        new CToolHolderDlg({kLibraryRecordMarker, 0, true, tool, true}, std::move(services)));
}

// m_chooser is built from m_services, which is declared earlier in the class and so is already
// initialized when m_chooser is built.
CToolHolderDlg::CToolHolderDlg(Opening opening, ToolPageServices services)
    : QDialog(nullptr), m_services(std::move(services)), m_opening(std::move(opening)),
      m_chooser(libraryChooser(m_services))
{
    setWindowTitle(QStringLiteral("设置刀具和夹头"));
    m_Tab = new controls::CFlatTabCtrl(this);
    // givenTool only chooses which page constructors run. The values the pages show are set by the
    // LoadFromRecord or LoadForMode calls further down.
    if (m_opening.givenTool) {
        m_ToolPage = new CToolPage(*m_opening.givenTool, m_services);
        m_HolderPage = new CHolderPage(*m_opening.givenTool, m_services);
    } else {
        m_ToolPage = new CToolPage(m_services);
        m_HolderPage = new CHolderPage(m_services);
    }
    m_Tab->addTab(m_ToolPage, QStringLiteral("刀具"));
    m_Tab->addTab(m_HolderPage, QStringLiteral("夹头"));

    m_save = button("存入刀库", this);
    m_load = button("从刀库载入...", this);
    m_ok = button("确定", this);
    m_cancel = button("取消", this);
    // Save is offered only outside the library. Load is offered outside the library or for
    // numbered tools; the factory comments show the combinations.
    const bool library = !m_opening.libraryName.empty();
    m_save->setVisible(!library);
    m_load->setVisible(!library || m_opening.numbered);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_load);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tab);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CToolHolderDlg::OnOkButton);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CToolHolderDlg::OnSaveToLibrary);
    connect(m_load, &QPushButton::clicked, this, &CToolHolderDlg::OnLoadFromLibrary);

    // Only ForRecord sets fromRecord, and it always passes a tool, so givenTool is set here. The
    // holder page gets mode != 0 as a flag, so every nonzero mode counts alike for it.
    if (m_opening.fromRecord) {
        m_ToolPage->LoadFromRecord(*m_opening.givenTool, m_opening.libraryName);
        m_HolderPage->LoadFromRecord(*m_opening.givenTool);
    } else {
        m_ToolPage->LoadForMode(m_opening.mode, m_opening.libraryName);
        m_HolderPage->LoadForMode(m_opening.mode != 0, m_opening.libraryName);
    }
    m_Tab->setCurrentIndex(0);
}

CToolHolderDlg::~CToolHolderDlg() = default;

// Reloads the library file on each call, so entries saved earlier in the same session are found.
// The error code is not examined.
bool CToolHolderDlg::libraryHolds(std::string_view name) const
{
    std::error_code ec;
    return ToolLibrary::load(libraryFile(m_services), ec).holds(name);
}

void CToolHolderDlg::showTab(CheckTab tab)
{
    m_Tab->setCurrentWidget(tab == CheckTab::Tool ? static_cast<QWidget*>(m_ToolPage) : m_HolderPage);
}

// The message is always shown. Without a tab nothing more happens, and a fieldId of 0 means there
// is no field to focus. Otherwise the field, when it is a QLineEdit, gets focus with its text
// selected, ready to be retyped.
void CToolHolderDlg::report(const CheckFailure& failure)
{
    showError(QString::fromStdString(failure.message), this);
    if (!failure.tab) {
        return;
    }
    showTab(*failure.tab);
    if (failure.fieldId == 0) {
        return;
    }
    const CTabPage& page = *failure.tab == CheckTab::Tool ? static_cast<const CTabPage&>(*m_ToolPage) : *m_HolderPage;
    if (auto* edit = page.ControlAs<QLineEdit>(failure.fieldId)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void CToolHolderDlg::OnOkButton()
{
    ToolPageValues tool = m_ToolPage->ReadValues();
    HolderPageValues holder = m_HolderPage->ReadValues();
    std::optional<CheckFailure> failure;
    // An empty library name means a simulator opening. For a library opening, mode == 1 is passed
    // to the solid check, and the callback lets the check ask whether a name is already in the
    // library file.
    if (m_opening.libraryName.empty()) {
        failure = ValidateSimulatorTool(tool, holder, m_Tool);
    } else {
        SolidToolContext context{m_opening.numbered, m_opening.mode == 1, m_opening.libraryName,
                                 [this](std::string_view name) { return libraryHolds(name); }};
        failure = ValidateSolidTool(tool, holder, context, m_Tool);
    }
    // On failure the dialog stays open, and m_Tool may already hold values written by the check.
    if (failure) {
        report(*failure);
        return;
    }
    accept();
}

void CToolHolderDlg::OnSaveToLibrary()
{
    if (platform::ui::showMessage(QStringLiteral("你确定要将当前刀具存入刀库吗?"), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this) != QMessageBox::Yes) {
        return;
    }
    ToolPageValues tool = m_ToolPage->ReadValues();
    // Kinds from None up to, but not including, Cylinder are refused before any other check runs.
    if (tool.kind >= kind::None && tool.kind < kind::Cylinder) {
        showError(QStringLiteral("点、直线等非实体刀具不能存入刀库"), this);
        return;
    }
    HolderPageValues holder = m_HolderPage->ReadValues();
    // ValidateForLibrary fills m_Tool, which is the record written to the library below.
    if (auto failure = ValidateForLibrary(tool, holder, [this](std::string_view name) { return libraryHolds(name); },
                                          m_Tool)) {
        report(*failure);
        return;
    }
    // SaveToIni yields a value that tests true on failure, so the test below is the error branch.
    CToolData data;
    // A write that fails leaves the library as it was and must not be reported as saved.
    if (data.SaveToIni(m_Tool, libraryFile(m_services))) {
        showError(QString::fromUtf8(kToolLibraryFileError.data(), static_cast<qsizetype>(kToolLibraryFileError.size())),
                  this);
        return;
    }
    platform::ui::showMessage(QStringLiteral("刀具已经成功存入刀库"), QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::NoButton, this);
}

void CToolHolderDlg::OnLoadFromLibrary()
{
    // A missing chooser is handled like a cancelled choice: nothing happens and no message is
    // shown.
    std::optional<std::string> chosen = m_chooser ? m_chooser() : std::nullopt;
    if (!chosen) {
        return;
    }
    // An empty name counts as a failure. Short-circuiting loads the holder page only after the
    // tool page loaded, and a numbered opening loads the name as a solid tool.
    const bool loaded = !chosen->empty() &&
                        (m_opening.numbered ? m_ToolPage->LoadLibrarySolidTool(*chosen)
                                            : m_ToolPage->LoadLibraryTool(*chosen)) &&
                        m_HolderPage->LoadFromLibrary(*chosen);
    if (!loaded) {
        showError(QString::fromUtf8(kLoadFailed), this);
    }
}

}  // namespace tools::ui

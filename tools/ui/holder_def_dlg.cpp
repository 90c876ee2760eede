/*
 * A read-only tab page showing the holder of a library tool: ShowTool reloads the tool from the
 * library file named by the page's services and fills a checkbox and four dimension edits, while
 * clear empties them first so that a failed load leaves a blank page.
 */
#include "tools/ui/holder_def_dlg.h"

#include "numtext/normalize_number_text.h"
#include "tools/dimension_ranges.h"
#include "tools/tool_data.h"
#include "tools/ui/holder_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace tools::ui {

namespace {
constexpr std::array<const char*, 4> kLabels{"上底直径", "下底直径", "锥体高度", "总长"};
}  // namespace

CHolderDefDlg::CHolderDefDlg(ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services))
{
    // The controls are disabled because the page only displays; withId gives each the identifier
    // the holder page uses.
    m_definedCheck = withId(new QCheckBox(QStringLiteral("定义夹头"), this), holderpage::Defined);
    m_definedCheck->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_definedCheck, 0, 0, 1, 2);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = withId(new QLineEdit(this), holderpage::kEditIds[i]);
        m_edits[i]->setEnabled(false);
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), this), row, 0);
        grid->addWidget(m_edits[i], row, 1);
    }
    // The extra row after the last edit takes all spare height, keeping the fields at the top.
    grid->setRowStretch(static_cast<int>(m_edits.size()) + 1, 1);
    clear();
}

void CHolderDefDlg::clear()
{
    m_definedCheck->setChecked(false);
    for (QLineEdit* edit : m_edits) {
        edit->clear();
    }
}

void CHolderDefDlg::ShowTool(const std::string& name)
{
    clear();
    if (name.empty()) {
        return;
    }
    CToolData data;
    ToolRecord tool;
    // A new CToolData is used for each call, so nothing loaded is kept in the page.
    if (!data.LoadFromIni(tool, name, libraryFile(m_services))) {
        return;
    }
    // Only the value 1 counts as defined; other values leave the edits empty.
    const bool defined = tool.holderDefined == 1;
    m_definedCheck->setChecked(defined);
    if (!defined) {
        return;
    }
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        std::string text = tool.holderDims[i];
        // A value outside its open range in kConeLimits is not shown and its edit stays empty. A
        // value in range is normalised before it is shown.
        if (inOpenRange(text, kConeLimits[i])) {
            app::NormalizeNumberText(text);
            m_edits[i]->setText(QString::fromStdString(text));
        }
    }
}

}  // namespace tools::ui

/*
 * Maps the program-format section to four marker edits and one exact-match checkbox, in that field
 * order. GetSectionText writes the four marker texts as GBK and then a 0/1 flag, and joins them.
 * SetSectionText fills the markers before it reads the flag, so a bad flag leaves the new markers
 * already shown. SetDefaults restores the fixed marker texts and clears the flag.
 */
#include "nc/ui/controller/program_format_page.h"

#include "nc/ctl_format.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nc::ui {
namespace {

// Four markers plus the exact-match flag; a section with more fields is still accepted and only
// the first five are read.
constexpr int kFieldCount = 5;
const char* const kLabels[CProgramFormatPage::kMarkers] = {"程序开始符:", "程序结束符:", "注释开始符:", "注释结束符:"};
const char* const kNames[CProgramFormatPage::kMarkers] = {"programStart", "programEnd", "commentStart", "commentEnd"};
const char* const kDefaults[CProgramFormatPage::kMarkers] = {"%", "%", "(", ")"};

}  // namespace

CProgramFormatPage::CProgramFormatPage(QWidget* parent)
    : CSectionPage(parent), m_exactMatch(new QCheckBox(QStringLiteral("精准匹配"), this))
{
    m_exactMatch->setObjectName(QStringLiteral("exactMatch"));
    auto* form = new QFormLayout;
    for (int i = 0; i < kMarkers; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kNames[i]));
        form->addRow(QString::fromUtf8(kLabels[i]), edit);
        m_markers[static_cast<std::size_t>(i)] = edit;
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(m_exactMatch);
    page->addStretch();
}

std::string CProgramFormatPage::GetSectionText()
{
    std::vector<std::string> fields;
    for (const QLineEdit* edit : m_markers) {
        fields.push_back(gbkOf(edit->text()));
    }
    fields.emplace_back(flagField(m_exactMatch->isChecked()));
    return JoinFields(fields);
}

bool CProgramFormatPage::SetSectionText(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() < kFieldCount) {
        return false;
    }
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        m_markers[i]->setText(textOf(fields[i]));
    }
    bool exact = false;
    // The flag is field 4, right after the markers; a value other than 0 or 1 fails here, after
    // the markers have already been set.
    if (!readFlagField(fields[kMarkers], exact)) {
        return false;
    }
    m_exactMatch->setChecked(exact);
    return true;
}

void CProgramFormatPage::SetDefaults()
{
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        m_markers[i]->setText(QString::fromLatin1(kDefaults[i]));
    }
    m_exactMatch->setChecked(false);
}

}  // namespace nc::ui

/*
 * Edits the motion section as three fields: the extra code for rapid lines as GBK text, then flags
 * for absolute and for relative arc centres. Defaults clear the code and select relative centres.
 */
#include "nc/ui/controller/motion_page.h"

#include "nc/ctl_format.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nc::ui {
namespace {
constexpr int kFieldCount = 3;
}

CMotionPage::CMotionPage(QWidget* parent)
    : CSectionPage(parent),
      m_rapidExtra(new QLineEdit(this)),
      m_centreAbsolute(new QRadioButton(QStringLiteral("圆心坐标为绝对值"), this)),
      m_centreRelative(new QRadioButton(QStringLiteral("圆心坐标相对圆弧起点（相对值）"), this))
{
    m_rapidExtra->setObjectName(QStringLiteral("rapidExtra"));
    m_centreAbsolute->setObjectName(QStringLiteral("centreAbsolute"));
    m_centreRelative->setObjectName(QStringLiteral("centreRelative"));
    pairRadios(*m_centreAbsolute, *m_centreRelative);

    auto* linear = new QGroupBox(QStringLiteral("直线运动"), this);
    auto* linearForm = new QFormLayout(linear);
    linearForm->addRow(QStringLiteral("快速直线附加指令:"), m_rapidExtra);
    auto* arc = new QGroupBox(QStringLiteral("圆运动"), this);
    auto* arcColumn = new QVBoxLayout(arc);
    arcColumn->addWidget(m_centreAbsolute);
    arcColumn->addWidget(m_centreRelative);
    auto* page = new QVBoxLayout(this);
    page->addWidget(linear);
    page->addWidget(arc);
    page->addStretch();
}

std::string CMotionPage::GetSectionText()
{
    return JoinFields({gbkOf(m_rapidExtra->text()), flagField(m_centreAbsolute->isChecked()),
                       flagField(m_centreRelative->isChecked())});
}

bool CMotionPage::SetSectionText(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    // Fewer than three fields refuse the text with no widget changed; extra fields are ignored.
    if (fields.size() < kFieldCount) {
        return false;
    }
    // The rapid text is set before the flags are checked, so a bad flag field returns false with
    // the text already changed.
    m_rapidExtra->setText(textOf(fields[0]));
    bool absolute = false;
    if (!readFlagField(fields[1], absolute)) {
        return false;
    }
    m_centreAbsolute->setChecked(absolute);
    bool relative = false;
    if (!readFlagField(fields[2], relative)) {
        return false;
    }
    m_centreRelative->setChecked(relative);
    return true;
}

void CMotionPage::SetDefaults()
{
    m_rapidExtra->clear();
    m_centreAbsolute->setChecked(false);
    m_centreRelative->setChecked(true);
}

}  // namespace nc::ui

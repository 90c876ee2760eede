/*
 * Two combos pick how the R plane and the hole bottom are given, each as a mode from 0 to 4, and
 * the section text is the two mode indices joined as fields. SetSectionText needs at least two
 * fields, each an integer in range, and it stops at the first field it refuses, so the hole-bottom
 * combo keeps its old choice when the R-plane field is refused. Both combos default to mode 1.
 */
#include "nc/ui/controller/canned_cycle_page.h"

#include "nc/ctl_format.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace nc::ui {
namespace {

constexpr int kFieldCount = 2;
constexpr int kModeCount = 5;
constexpr int kAbsoluteMode = 1;
// The two lists differ in their last two items.
const char* const kRPlaneModes[kModeCount] = {"依照指令", "绝对值", "相对初始点", "相对工件表面", "相对孔底"};
const char* const kHoleBottomModes[kModeCount] = {"依照指令", "绝对值", "相对初始点", "相对R面", "相对工件表面"};

std::string modeField(const QComboBox& combo)
{
    const int mode = combo.currentIndex();
    // currentIndex is -1 when nothing is selected, and anything out of range is written as 1.
    return std::to_string(mode >= 0 && mode < kModeCount ? mode : kAbsoluteMode);
}

bool showMode(QComboBox& combo, std::string_view field)
{
    const long long mode = ReadFieldInt(field);
    // A refused mode leaves the combo's current choice as it was.
    if (mode < 0 || mode >= kModeCount) {
        return false;
    }
    combo.setCurrentIndex(static_cast<int>(mode));
    return true;
}

}  // namespace

CCannedCyclePage::CCannedCyclePage(QWidget* parent)
    : CSectionPage(parent), m_rPlane(new QComboBox(this)), m_holeBottom(new QComboBox(this))
{
    m_rPlane->setObjectName(QStringLiteral("rPlane"));
    m_holeBottom->setObjectName(QStringLiteral("holeBottom"));
    for (int i = 0; i < kModeCount; ++i) {
        m_rPlane->addItem(QString::fromUtf8(kRPlaneModes[i]));
        m_holeBottom->addItem(QString::fromUtf8(kHoleBottomModes[i]));
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("R面的坐标:"), m_rPlane);
    form->addRow(QStringLiteral("孔底坐标:"), m_holeBottom);
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addStretch();
}

std::string CCannedCyclePage::GetSectionText() { return JoinFields({modeField(*m_rPlane), modeField(*m_holeBottom)}); }

bool CCannedCyclePage::SetSectionText(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    // Fields after the second are ignored.
    return fields.size() >= kFieldCount && showMode(*m_rPlane, fields[0]) && showMode(*m_holeBottom, fields[1]);
}

void CCannedCyclePage::SetDefaults()
{
    m_rPlane->setCurrentIndex(kAbsoluteMode);
    m_holeBottom->setCurrentIndex(kAbsoluteMode);
}

}  // namespace nc::ui

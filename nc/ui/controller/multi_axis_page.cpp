/*
 * Edits the multi-axis section of 19 fields. It starts with the RTCP and non-orthogonal flags.
 * Then, for the fourth and then the fifth axis, come six numbers (direction I, J, K and position
 * X, Y, Z) and the counter-clockwise and clockwise flags, and the pivot length comes last.
 * m_numbers holds both axes' number edits and the pivot edit at kPivot; GetSectionText normalises
 * their texts into m_kept before joining. ApplyMachineKind enables only the axes the chosen
 * machine kind has, and the pivot edit is usable only while RTCP is enabled and unchecked.
 */
#include "nc/ui/controller/multi_axis_page.h"

#include "controls/widgets/number_edits.h"
#include "nc/ctl_format.h"
#include "numtext/normalize_number_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nc::ui {
namespace {

constexpr int kFieldCount = 19;
constexpr int kAxisValues = 6;  // direction I, J, K and position X, Y, Z
constexpr int kPivot = 12;
// Kind codes follow the machine page's kind list: codes 1 to 5 have a fourth axis and codes 3 to 5
// a fifth.
constexpr int kFourthAxisFirstKind = 1;
constexpr int kFifthAxisFirstKind = 3;
constexpr int kLastKind = 5;
// Field positions of the section.
constexpr int kFieldRtcp = 0;
constexpr int kFieldNonOrthogonal = 1;
constexpr int kFieldFourthValues = 2;
constexpr int kFieldFourthCcw = 8;
constexpr int kFieldFourthCw = 9;
constexpr int kFieldFifthValues = 10;
constexpr int kFieldFifthCcw = 16;
constexpr int kFieldFifthCw = 17;
constexpr int kFieldPivot = 18;

const char* const kValueNames[kAxisValues] = {"I", "J", "K", "X", "Y", "Z"};

// One axis group: direction and position fields, and the turning sense radios.
QGroupBox* axisGroup(const QString& title, const QString& name, QLineEdit* const* values, QRadioButton* ccw,
                     QRadioButton* cw, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("方向向量："), group), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("位置："), group), 1, 0);
    for (int i = 0; i < kAxisValues; ++i) {
        // Example: i = 4 (Y) gives row 1, with its label in column 3 and its edit in column 4;
        // directions sit on row 0 and positions on row 1.
        const int row = i / 3;
        const int column = 1 + (i % 3) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(kValueNames[i]) + QLatin1Char(':'), group), row, column);
        grid->addWidget(values[i], row, column + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("旋转角度："), group), 2, 0);
    // The sense radios share row 2 and span three columns each.
    grid->addWidget(ccw, 2, 1, 1, 3);
    grid->addWidget(cw, 2, 4, 1, 3);
    return group;
}

}  // namespace

CMultiAxisPage::CMultiAxisPage(QWidget* parent)
    : CSectionPage(parent),
      m_rtcp(new QCheckBox(QStringLiteral("支持RTCP"), this)),
      m_nonOrthogonal(new QCheckBox(QStringLiteral("非正交"), this)),
      m_fourthCcw(new QRadioButton(QStringLiteral("逆时针为正"), this)),
      m_fourthCw(new QRadioButton(QStringLiteral("顺时针为正"), this)),
      m_fifthCcw(new QRadioButton(QStringLiteral("逆时针为正"), this)),
      m_fifthCw(new QRadioButton(QStringLiteral("顺时针为正"), this))
{
    // The font family is set for the whole page and its child widgets.
    QFont pageFont = font();
    pageFont.setFamily(QStringLiteral("新宋体"));
    setFont(pageFont);
    m_rtcp->setObjectName(QStringLiteral("rtcp"));
    m_nonOrthogonal->setObjectName(QStringLiteral("nonOrthogonal"));
    m_fourthCcw->setObjectName(QStringLiteral("fourthCcw"));
    m_fourthCw->setObjectName(QStringLiteral("fourthCw"));
    m_fifthCcw->setObjectName(QStringLiteral("fifthCcw"));
    m_fifthCw->setObjectName(QStringLiteral("fifthCw"));
    for (int i = 0; i < kPivot; ++i) {
        m_numbers[static_cast<std::size_t>(i)] = new controls::CSignedNumberEdit(this);
        // Example: an index with i % 6 == 3 gets a name ending in X, prefixed fourth below
        // kFifthDirection and fifth from there on.
        m_numbers[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("%1%2").arg(
            i < kFifthDirection ? QStringLiteral("fourth") : QStringLiteral("fifth"),
            QString::fromLatin1(kValueNames[i % kAxisValues])));
    }
    // The pivot length takes an unsigned number, unlike the signed axis values.
    m_numbers[kPivot] = new controls::CUnsignedNumberEdit(this);
    m_numbers[kPivot]->setObjectName(QStringLiteral("pivotLength"));
    pairRadios(*m_fourthCcw, *m_fourthCw);
    pairRadios(*m_fifthCcw, *m_fifthCw);

    auto* checks = new QHBoxLayout;
    checks->addWidget(m_rtcp);
    checks->addWidget(m_nonOrthogonal);
    checks->addStretch();
    auto* pivot = new QHBoxLayout;
    pivot->addWidget(new QLabel(QStringLiteral("摆长："), this));
    pivot->addWidget(m_numbers[kPivot]);
    pivot->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addLayout(checks);
    page->addWidget(axisGroup(QStringLiteral("第四轴"), QStringLiteral("fourthAxis"), &m_numbers[kFourthDirection],
                              m_fourthCcw, m_fourthCw, this));
    page->addWidget(axisGroup(QStringLiteral("第五轴"), QStringLiteral("fifthAxis"), &m_numbers[kFifthDirection],
                              m_fifthCcw, m_fifthCw, this));
    page->addLayout(pivot);
    page->addStretch();

    // Checking or clearing RTCP re-evaluates whether the pivot length can be edited.
    connect(m_rtcp, &QCheckBox::clicked, this, &CMultiAxisPage::updatePivot);
}

std::string CMultiAxisPage::GetSectionText()
{
    // Each edit's GBK text is run through NormalizeNumberText in place and kept in m_kept; the
    // section is then written from m_kept.
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        m_kept[i] = gbkOf(m_numbers[i]->text());
        app::NormalizeNumberText(m_kept[i]);
    }
    std::vector<std::string> fields{flagField(m_rtcp->isChecked()), flagField(m_nonOrthogonal->isChecked())};
    // Each axis adds its six values and then its ccw and cw flags, eight fields; 2 + 8 + 8 + 1
    // pivot gives the 19 fields.
    const auto axis = [&](int first, QRadioButton* ccw, QRadioButton* cw) {
        for (int i = first; i < first + kAxisValues; ++i) {
            fields.push_back(m_kept[static_cast<std::size_t>(i)]);
        }
        fields.emplace_back(flagField(ccw->isChecked()));
        fields.emplace_back(flagField(cw->isChecked()));
    };
    axis(kFourthDirection, m_fourthCcw, m_fourthCw);
    axis(kFifthDirection, m_fifthCcw, m_fifthCw);
    fields.push_back(m_kept[kPivot]);
    return JoinFields(fields);
}

bool CMultiAxisPage::SetSectionText(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() < kFieldCount) {
        return false;
    }
    // A field that readFlagField refuses fails the whole text.
    const auto check = [&](int field, QAbstractButton* button) {
        bool on = false;
        if (!readFlagField(fields[static_cast<std::size_t>(field)], on)) {
            return false;
        }
        button->setChecked(on);
        return true;
    };
    const auto values = [&](int firstField, int firstKept) {
        for (int i = 0; i < kAxisValues; ++i) {
            showNumberField(*m_numbers[static_cast<std::size_t>(firstKept + i)],
                            fields[static_cast<std::size_t>(firstField + i)]);
        }
    };
    // Fields are applied in file order and checking stops at the first bad flag, so a refused text
    // can leave earlier widgets changed; number fields are shown without a check.
    if (!check(kFieldRtcp, m_rtcp) || !check(kFieldNonOrthogonal, m_nonOrthogonal)) {
        return false;
    }
    values(kFieldFourthValues, kFourthDirection);
    if (!check(kFieldFourthCcw, m_fourthCcw) || !check(kFieldFourthCw, m_fourthCw)) {
        return false;
    }
    values(kFieldFifthValues, kFifthDirection);
    if (!check(kFieldFifthCcw, m_fifthCcw) || !check(kFieldFifthCw, m_fifthCw)) {
        return false;
    }
    showNumberField(*m_numbers[kPivot], fields[kFieldPivot]);
    return true;
}

void CMultiAxisPage::SetDefaults()
{
    m_rtcp->setChecked(false);
    m_nonOrthogonal->setChecked(false);
    for (QLineEdit* edit : m_numbers) {
        edit->setText(QStringLiteral("0."));
    }
    // Both axes default to counter-clockwise positive.
    m_fourthCcw->setChecked(true);
    m_fourthCw->setChecked(false);
    m_fifthCcw->setChecked(true);
    m_fifthCw->setChecked(false);
}

void CMultiAxisPage::ApplyMachineKind(int kind)
{
    // Example: kind 2 (4轴转台) enables only the fourth axis; kind 0 (3轴) disables both, and the RTCP
    // and non-orthogonal boxes with them.
    const bool fourth = kind >= kFourthAxisFirstKind && kind <= kLastKind;
    const bool fifth = kind >= kFifthAxisFirstKind && kind <= kLastKind;
    for (int i = 0; i < kAxisValues; ++i) {
        m_numbers[static_cast<std::size_t>(kFourthDirection + i)]->setEnabled(fourth);
        m_numbers[static_cast<std::size_t>(kFifthDirection + i)]->setEnabled(fifth);
    }
    m_fourthCcw->setEnabled(fourth);
    m_fourthCw->setEnabled(fourth);
    m_fifthCcw->setEnabled(fifth);
    m_fifthCw->setEnabled(fifth);
    m_rtcp->setEnabled(fourth || fifth);
    m_nonOrthogonal->setEnabled(fourth || fifth);
    // Runs after RTCP's enabled state may have changed.
    updatePivot();
    for (auto [ccw, cw] : {std::pair{m_fourthCcw, m_fourthCw}, std::pair{m_fifthCcw, m_fifthCw}}) {
        // When both radios of a pair are on or both are off, cw is set opposite to ccw so exactly
        // one stays on; both off leaves cw on.
        if (ccw->isChecked() == cw->isChecked()) {
            cw->setChecked(!ccw->isChecked());
        }
    }
}

// The pivot edit is enabled only while RTCP is available and not checked.
void CMultiAxisPage::updatePivot() { m_numbers[kPivot]->setEnabled(m_rtcp->isEnabled() && !m_rtcp->isChecked()); }

}  // namespace nc::ui

/*
 * Builds the translate page: a mode group with two radio buttons, incremental checked at start,
 * above a grid of three labelled number fields that start at 0. Clicking a mode button swaps the
 * three labels between the delta texts and the plain axis texts and enables Apply. GetParams gives
 * the checked mode and the three field values, which stand for increments or a target position
 * according to that mode. The field values stay as typed when the mode changes.
 */
#include "cutting/dialogs/part_translate_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cutting::dialogs {

namespace {

// The label sets of the two modes; their first entries differ in length, which the click handlers
// use to tell the mode shown.
constexpr std::array<const char*, 3> kDeltaLabels{"Delta X=", "Delta Y=", "Delta Z="};
constexpr std::array<const char*, 3> kPositionLabels{"X=", "Y=", "Z="};

}  // namespace

CPartTranslateDlg::CPartTranslateDlg(QWidget* parent) : PartOperationPage(parent)
{
    auto* modeBox = new QGroupBox(QStringLiteral("方式"), this);
    m_incremental = new QRadioButton(QStringLiteral("增量"), modeBox);
    m_toPosition = new QRadioButton(QStringLiteral("选定点移至指定位置"), modeBox);
    m_incremental->setChecked(true);
    auto* modes = new QVBoxLayout(modeBox);
    modes->addWidget(m_incremental);
    modes->addWidget(m_toPosition);

    auto* grid = new QGridLayout;
    for (int axis = 0; axis < 3; ++axis) {
        m_labels[axis] = new QLabel(QString::fromUtf8(kDeltaLabels[axis]), this);
        m_fields[axis] = MakeNumberField("0.");
        grid->addWidget(m_labels[axis], axis, 0);
        grid->addWidget(m_fields[axis], axis, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(modeBox);
    layout->addLayout(grid);
    layout->addStretch();

    // The labels say which mode holds; a click that changes nothing enables nothing.
    connect(m_incremental, &QRadioButton::clicked, this, [this] {
        // The mode is read from the length of the first label: "Delta X=" has 8 characters and
        // "X=" has 2. Clicking the button of the mode already shown finds equal lengths, so it
        // neither relabels nor enables Apply.
        if (m_labels[0]->text().size() != static_cast<int>(std::char_traits<char>::length(kDeltaLabels[0]))) {
            SetLabels(kDeltaLabels);
            EnableApply();
        }
    });
    connect(m_toPosition, &QRadioButton::clicked, this, [this] {
        if (m_labels[0]->text().size() != static_cast<int>(std::char_traits<char>::length(kPositionLabels[0]))) {
            SetLabels(kPositionLabels);
            EnableApply();
        }
    });
}

void CPartTranslateDlg::GetParams(int& mode, float& x, float& y, float& z) const
{
    // The two buttons share one parent and so exclude each other; whenever the position button is
    // not checked the mode is incremental.
    mode = m_toPosition->isChecked() ? kToPosition : kIncremental;
    x = FieldValue(*m_fields[0]);
    y = FieldValue(*m_fields[1]);
    z = FieldValue(*m_fields[2]);
}

// Only the label texts change; the fields keep their values.
void CPartTranslateDlg::SetLabels(const std::array<const char*, 3>& texts)
{
    for (int axis = 0; axis < 3; ++axis) {
        m_labels[axis]->setText(QString::fromUtf8(texts[axis]));
    }
}

}  // namespace cutting::dialogs

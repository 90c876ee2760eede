/*
 * Builds the rotate dialog on the shared coordinate dialog. A centre group offers "原点" or "指定点"
 * with X, Y and Z edits, and a separate edit holds the angle, which opens at 90. OnChoosePoint
 * enables the centre edits only for a given point. The centre getters return 0 under "原点" whatever
 * the edits hold, so disabled edits never leak into a rotation.
 */
#include "editor/ncfunctions/rotate_dialog.h"

#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/number_edits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor::ncfunctions {

CRotateDlg::CRotateDlg(const std::filesystem::path& configFolder, QWidget* parent)
    : CCoordinateDlg(QStringLiteral("旋转"), configFolder, parent)
{
    auto* point = new QGroupBox(QStringLiteral("旋转点"), this);
    m_origin = new QRadioButton(QStringLiteral("原点"), point);
    m_givenPoint = new QRadioButton(QStringLiteral("指定点"), point);
    m_origin->setChecked(true);
    auto* grid = new QGridLayout(point);
    grid->addWidget(m_origin, 0, 0);
    grid->addWidget(m_givenPoint, 1, 0);
    const std::array<QString, 3> labels{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_centreLabels[axis] = new QLabel(labels[axis], point);
        m_centre[axis] = new controls::CSignedNumberEdit(point);
        m_centre[axis]->setText(QStringLiteral("0."));
        m_centre[axis]->setMaximumWidth(kCoordinateEditWidth);
        // Each label goes in column 1, 3 or 5 and its edit in the column after, all in row 1
        // beside "指定点". For example, Z (axis 2) puts its label in column 5 and its edit in column
        // 6.
        const int column = 1 + 2 * static_cast<int>(axis);
        grid->addWidget(m_centreLabels[axis], 1, column, Qt::AlignRight);
        grid->addWidget(m_centre[axis], 1, column + 1);
    }

    m_angle = new controls::CSignedNumberEdit(this);
    m_angle->setText(QStringLiteral("90."));
    m_angle->setMaximumWidth(kCoordinateEditWidth);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(QStringLiteral("旋转角度"), this));
    angleRow->addWidget(m_angle);
    angleRow->addStretch();

    auto* fields = new QVBoxLayout;
    fields->addWidget(point);
    fields->addLayout(angleRow);
    SetFields(fields);

    // The two sibling radio buttons are auto-exclusive, so connecting only m_origin's toggle
    // covers both choices.
    connect(m_origin, &QRadioButton::toggled, this, &CRotateDlg::OnChoosePoint);
    // The direct call sets the starting state: "原点" is checked, so the centre edits open disabled.
    OnChoosePoint();
}

void CRotateDlg::OnChoosePoint()
{
    const bool given = m_givenPoint->isChecked();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_centre[axis]->setEnabled(given);
        m_centreLabels[axis]->setEnabled(given);
    }
}

float CRotateDlg::centre(int axis) const
{
    // at() throws std::out_of_range for an axis outside 0 to 2.
    return m_origin->isChecked() ? 0.0F : static_cast<float>(numberOf(*m_centre.at(static_cast<std::size_t>(axis))));
}

float CRotateDlg::CentreX() const { return centre(0); }
float CRotateDlg::CentreY() const { return centre(1); }
float CRotateDlg::CentreZ() const { return centre(2); }
float CRotateDlg::Angle() const { return static_cast<float>(numberOf(*m_angle)); }

}  // namespace editor::ncfunctions

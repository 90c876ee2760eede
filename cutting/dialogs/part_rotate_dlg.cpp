/*
 * Builds the rotate page: a group with a grid of the axis's two points, one column of three number
 * fields each under a header row, and below it the angle field. GetParams reads all seven fields
 * back as floats through FieldValue. The defaults give the points (0,0,0) and (0,0,1) and an angle
 * of 90.
 */
#include "cutting/dialogs/part_rotate_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cutting::dialogs {

namespace {

// Row labels for the x, y and z rows; index 0 to 2 is also the index into m_first and m_second.
constexpr std::array<const char*, 3> kRows{"X=", "Y=", "Z="};
constexpr std::array<const char*, 3> kFirstPoint{"0.", "0.", "0."};
// The defaults turn about the z axis through the origin.
constexpr std::array<const char*, 3> kSecondPoint{"0.", "0.", "1."};

}  // namespace

CPartRotateDlg::CPartRotateDlg(QWidget* parent) : PartOperationPage(parent)
{
    auto* axisBox = new QGroupBox(QStringLiteral("旋转轴（直线）"), this);
    auto* grid = new QGridLayout(axisBox);
    grid->addWidget(new QLabel(QStringLiteral("第一点："), axisBox), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("第二点："), axisBox), 0, 2);
    // Grid row 0 holds the two headers, so axis n sits in row n + 1, with its label in column 0
    // and the first and second points in columns 1 and 2.
    for (int axis = 0; axis < 3; ++axis) {
        m_first[axis] = MakeNumberField(kFirstPoint[axis]);
        m_second[axis] = MakeNumberField(kSecondPoint[axis]);
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[axis]), axisBox), axis + 1, 0);
        grid->addWidget(m_first[axis], axis + 1, 1);
        grid->addWidget(m_second[axis], axis + 1, 2);
    }
    m_angle = MakeNumberField("90.");
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(QStringLiteral("旋转角度"), this));
    angleRow->addWidget(m_angle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(axisBox);
    layout->addLayout(angleRow);
    layout->addStretch();
}

// Fills first and second in x, y, z order from the matching fields, then angle.
void CPartRotateDlg::GetParams(Point& first, Point& second, float& angle) const
{
    for (int axis = 0; axis < 3; ++axis) {
        first[axis] = FieldValue(*m_first[axis]);
        second[axis] = FieldValue(*m_second[axis]);
    }
    angle = FieldValue(*m_angle);
}

// Only the first point's x field gets the focus.
void CPartRotateDlg::FocusFirstEdit()
{
    FocusAndSelect(*m_first[0]);
}

}  // namespace cutting::dialogs

/*
 * Builds the mirror page: a list of seven normal directions, and two columns of signed number
 * fields, one for the plane's normal and one for a point on the plane. Choosing an axis entry
 * writes its unit vector into the normal fields and locks them; the custom entry unlocks them.
 * GetParams reads all six fields, refuses a zero normal and scales the normal to unit length.
 */
#include "cutting/dialogs/part_mirror_dlg.h"

#include "numtext/normalize_number_text.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace cutting::dialogs {

namespace {

// The list is filled in kDirections' order, so a combo index is also an index into kDirections.
struct Direction {
    const char* name;
    std::array<float, 3> normal;
};

// Entry 0 lets the user type the normal.
constexpr std::array<Direction, 7> kDirections{{
    {"自定义", {0, 0, 0}},
    {"X轴正向", {1, 0, 0}},
    {"X轴负向", {-1, 0, 0}},
    {"Y轴正向", {0, 1, 0}},
    {"Y轴负向", {0, -1, 0}},
    {"Z轴正向", {0, 0, 1}},
    {"Z轴负向", {0, 0, -1}},
}};

constexpr std::array<const char*, 3> kDirectionLabels{"I=", "J=", "K="};
constexpr std::array<const char*, 3> kPositionLabels{"X=", "Y=", "Z="};
// The normal fields start at (1, 0, 0) while the list shows entry 0 (custom), so the fields start
// editable.
constexpr std::array<const char*, 3> kStartNormal{"1.", "0.", "0."};

}  // namespace

CPartMirrorDlg::CPartMirrorDlg(QWidget* parent) : PartOperationPage(parent)
{
    auto* planeBox = new QGroupBox(QStringLiteral("镜像平面"), this);
    auto* grid = new QGridLayout(planeBox);
    grid->addWidget(new QLabel(QStringLiteral("方向(向量)："), planeBox), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("位置："), planeBox), 0, 2, 1, 2);
    m_directions = new QComboBox(planeBox);
    for (const Direction& direction : kDirections) {
        m_directions->addItem(QString::fromUtf8(direction.name));
    }
    grid->addWidget(m_directions, 1, 0, 1, 2);
    for (int axis = 0; axis < 3; ++axis) {
        m_directionLabels[axis] = new QLabel(QString::fromUtf8(kDirectionLabels[axis]), planeBox);
        m_direction[axis] = MakeNumberField(kStartNormal[axis]);
        m_position[axis] = MakeNumberField("0.");
        grid->addWidget(m_directionLabels[axis], axis + 2, 0);
        grid->addWidget(m_direction[axis], axis + 2, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(kPositionLabels[axis]), planeBox), axis + 2, 2);
        grid->addWidget(m_position[axis], axis + 2, 3);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(planeBox);
    layout->addStretch();

    // Connected after the items are added, so filling the list does not run OnDirectionChosen.
    connect(m_directions, &QComboBox::currentIndexChanged, this, &CPartMirrorDlg::OnDirectionChosen);
}

void CPartMirrorDlg::OnDirectionChosen(int entry)
{
    // Index -1 (no current item) is handled like the custom entry 0: fields enabled, text kept.
    const bool typed = entry <= 0;
    for (int axis = 0; axis < 3; ++axis) {
        m_directionLabels[axis]->setEnabled(typed);
        m_direction[axis]->setEnabled(typed);
        if (!typed) {
            // Each component is -1, 0 or 1, so the int cast is exact; for example, Y轴负向 writes the
            // texts for 0, -1 and 0, each passed through NormalizeNumberText first.
            std::string text = std::to_string(static_cast<int>(kDirections.at(entry).normal[axis]));
            app::NormalizeNumberText(text);
            m_direction[axis]->setText(QString::fromStdString(text));
        }
    }
    // setText enables 应用 through textChanged only when the text changes; this call also covers a
    // switch to the custom entry, which changes no text.
    EnableApply();
}

bool CPartMirrorDlg::GetParams(float& i, float& j, float& k, float& x, float& y, float& z)
{
    i = FieldValue(*m_direction[0]);
    j = FieldValue(*m_direction[1]);
    k = FieldValue(*m_direction[2]);
    // For example, the typed normal (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    const float length = std::sqrt(i * i + j * j + k * k);
    // Only an exact zero length is refused, for example when all three fields are 0 or hold no
    // number; a tiny nonzero normal is still scaled to unit length.
    if (length == 0.0f) {
        platform::ui::showMessage(QStringLiteral("镜像平面方向参数错误"), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return false;
    }
    i /= length;
    j /= length;
    k /= length;
    x = FieldValue(*m_position[0]);
    y = FieldValue(*m_position[1]);
    z = FieldValue(*m_position[2]);
    return true;
}

void CPartMirrorDlg::FocusFirstEdit()
{
    FocusAndSelect(*m_direction[0]);
}

}  // namespace cutting::dialogs

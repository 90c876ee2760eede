#pragma once

// The mirror page: the plane's normal (typed, or one of the six axis directions from the
// list) and a point on it.

#include "cutting/dialogs/part_operation_page.h"

#include <array>

class QComboBox;
class QLabel;

namespace cutting::dialogs {

class CPartMirrorDlg : public PartOperationPage {
    Q_OBJECT
public:
    explicit CPartMirrorDlg(QWidget* parent = nullptr);

    // The unit normal and the point; false (after "镜像平面方向参数错误") for a zero
    // normal.
    bool GetParams(float& i, float& j, float& k, float& x, float& y, float& z);
    // The I field, focused with its text selected.
    void FocusFirstEdit();

    QComboBox* DirectionList() const { return m_directions; }
    QLineEdit* DirectionField(int axis) const { return m_direction.at(axis); }
    QLineEdit* PositionField(int axis) const { return m_position.at(axis); }

private:
    void OnDirectionChosen(int entry);

    QComboBox* m_directions = nullptr;
    std::array<QLabel*, 3> m_directionLabels{};
    std::array<QLineEdit*, 3> m_direction{};
    std::array<QLineEdit*, 3> m_position{};
};

}  // namespace cutting::dialogs

#pragma once

// The rotate page: the axis through two points and the angle in degrees.

#include "cutting/dialogs/part_operation_page.h"

#include <array>

namespace cutting::dialogs {

class CPartRotateDlg : public PartOperationPage {
    Q_OBJECT
public:
    using Point = std::array<float, 3>;

    explicit CPartRotateDlg(QWidget* parent = nullptr);

    void GetParams(Point& first, Point& second, float& angle) const;
    // The first point's x, focused with its text selected.
    void FocusFirstEdit();

    QLineEdit* FirstField(int axis) const { return m_first.at(axis); }
    QLineEdit* SecondField(int axis) const { return m_second.at(axis); }
    QLineEdit* AngleField() const { return m_angle; }

private:
    std::array<QLineEdit*, 3> m_first{};
    std::array<QLineEdit*, 3> m_second{};
    QLineEdit* m_angle = nullptr;
};

}  // namespace cutting::dialogs

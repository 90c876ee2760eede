#pragma once

// Rotate (221 "旋转"): about the origin or a given point, by an angle in degrees, with the
// number format of the new coordinates.

#include "editor/ncfunctions/coordinate_dialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace editor::ncfunctions {

class CRotateDlg final : public CCoordinateDlg {
    Q_OBJECT
public:
    explicit CRotateDlg(const std::filesystem::path& configFolder, QWidget* parent = nullptr);

    // With "原点" the centre is the origin whatever the edits hold.
    float CentreX() const;
    float CentreY() const;
    float CentreZ() const;
    float Angle() const;

    QRadioButton* OriginButton() const { return m_origin; }
    QRadioButton* GivenPointButton() const { return m_givenPoint; }
    QLineEdit* CentreEdit(int axis) const { return m_centre.at(static_cast<std::size_t>(axis)); }
    QLineEdit* AngleEdit() const { return m_angle; }

private:
    void OnChoosePoint();
    float centre(int axis) const;

    QRadioButton* m_origin;
    QRadioButton* m_givenPoint;
    std::array<QLineEdit*, 3> m_centre{};
    std::array<QLabel*, 3> m_centreLabels{};
    QLineEdit* m_angle;
};

}  // namespace editor::ncfunctions

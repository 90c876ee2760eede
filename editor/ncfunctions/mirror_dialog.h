#pragma once

// Mirror (223 "镜像"): at a plane parallel to ZY (x = value, axis 0) or to ZX (y = value,
// axis 1), with the number format of the new coordinates.

#include "editor/ncfunctions/coordinate_dialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace editor::ncfunctions {

class CMirrorDlg final : public CCoordinateDlg {
    Q_OBJECT
public:
    static constexpr int kParallelZY = 0;
    static constexpr int kParallelZX = 1;

    explicit CMirrorDlg(const std::filesystem::path& configFolder, QWidget* parent = nullptr);

    int Axis() const;
    float X() const;
    float Y() const;

    QRadioButton* ParallelZYButton() const { return m_zy; }
    QRadioButton* ParallelZXButton() const { return m_zx; }
    QLineEdit* XEdit() const { return m_x; }
    QLineEdit* YEdit() const { return m_y; }

private:
    void OnChoosePlane();

    QRadioButton* m_zy;
    QRadioButton* m_zx;
    QLabel* m_xLabel;
    QLabel* m_yLabel;
    QLineEdit* m_x;
    QLineEdit* m_y;
};

}  // namespace editor::ncfunctions

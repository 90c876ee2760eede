#pragma once

// "截面": the modeless dialog in which the user cuts the simulated stock open with a plane.
// The plane's normal is a direction picked from the axes or typed, and reversed at a
// click; its point is typed, or slid along the direction through the stock's centre. The
// colour of the cut faces and the translucent plane square take effect at the next apply.
// Every apply goes to the view; 恢复 ends the section and stays; 关闭, Esc and the title
// bar end it and hide the dialog; Enter does nothing. The view destroys it.

#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace controls {
class CColorSwatch;
}

namespace cutting::dialogs {

class ISectionView;

class CSectionDlg : public QDialog {
    Q_OBJECT
public:
    // The direction presets in the combo's order.
    enum Direction : int { kCustom = 0, kPlusX, kMinusX, kPlusY, kMinusY, kPlusZ, kMinusZ };

    // colour: the section colour to start with (red in the low byte). viewWindow is the
    // view's own window and the dialog's parent: the dialog calls the view only while that
    // window lives.
    CSectionDlg(ISectionView* view, unsigned colour, QWidget* viewWindow);

    // The stock's centre, where the slider's middle puts the plane, and its diagonal, the
    // slider's range and the plane square's size.
    void SetPlane(float cx, float cy, float cz, float diagonal);

    unsigned Colour() const { return m_Color; }
    bool ShowPlane() const { return m_bShowPlane != 0; }

    QComboBox* DirectionCombo() const { return m_direction; }
    QLineEdit* DirectionEdit(int axis) const { return m_ijk.at(static_cast<std::size_t>(axis)); }
    QLineEdit* PointEdit(int axis) const { return m_xyz.at(static_cast<std::size_t>(axis)); }
    QSlider* Slider() const { return m_slider; }
    controls::CColorSwatch* Swatch() const { return m_swatch; }
    QCheckBox* PlaneCheck() const { return m_planeCheck; }
    QPushButton* ReverseButton() const { return m_reverse; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* CloseButton() const { return m_close; }

    // Enter: nothing.
    void accept() override {}
    // 关闭, Esc and the title bar: the section ends, then the dialog hides.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDirectionChanged(int index);
    void OnApply();
    void OnReverse();
    void OnSlide(int position);
    void OnRestore();
    void OnColour();
    std::array<float, 3> Read(const std::array<QLineEdit*, 3>& fields) const;
    // "方向零向量" with the focus on I, its text selected: true when the direction is zero.
    bool RefuseZeroDirection(const std::array<float, 3>& direction);
    void Apply(const std::array<float, 3>& point, const std::array<float, 3>& direction);

    ISectionView* m_pView = nullptr;
    QPointer<QWidget> m_viewWindow;
    unsigned m_Color = 0;
    std::array<float, 3> m_Centre{};
    float m_fDiagonal = 0.0f;
    unsigned char m_bShowPlane = 0;

    QComboBox* m_direction = nullptr;
    std::array<QLabel*, 3> m_ijkLabels{};
    std::array<QLineEdit*, 3> m_ijk{};
    std::array<QLineEdit*, 3> m_xyz{};
    QSlider* m_slider = nullptr;
    controls::CColorSwatch* m_swatch = nullptr;
    QCheckBox* m_planeCheck = nullptr;
    QPushButton* m_reverse = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace cutting::dialogs

#pragma once

// The dialogs that scale feed rates (213 "调整进给速度") and spindle speeds (214
// "调整主轴转速"): by a percentage on the slider, or one new value for every word. Only
// "确定" closes them with OK, and only with a percentage or value that is not 0.

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QVBoxLayout;

namespace editor::ncfunctions {

class CSpeedScaleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxPercent = 300;
    static constexpr int kOpeningPercent = 150;

    bool ByPercent() const;
    int Percent() const;
    int Value() const;

    QRadioButton* ByPercentButton() const { return m_byPercent; }
    QRadioButton* NewValueButton() const { return m_newValue; }
    QSlider* Slider() const { return m_slider; }
    QLineEdit* ValueEdit() const { return m_valueEdit; }
    QPushButton* OkButton() const { return m_ok; }

    // The message that refuses the input, or empty when it may be used.
    QString Refusal() const;
    void accept() override;

protected:
    struct Texts {
        QString title;
        QString valueLabel;
        QString openingValue;
        QString zeroValue;  // the refusal of a new value 0
    };
    CSpeedScaleDlg(const Texts& texts, QWidget* parent);
    // For the feed dialog's check box, above the buttons.
    void AddOption(QWidget* option);

private:
    void OnChooseMode();

    Texts m_texts;
    QRadioButton* m_byPercent;
    QRadioButton* m_newValue;
    QSlider* m_slider;
    QList<QLabel*> m_sliderLabels;
    QLabel* m_valueLabel;
    QLineEdit* m_valueEdit;
    QPushButton* m_ok;
    QVBoxLayout* m_options;
};

class CFeedRateDlg final : public CSpeedScaleDlg {
    Q_OBJECT
public:
    explicit CFeedRateDlg(QWidget* parent = nullptr);
    // "后补零": a new feed is written "%d.0" instead of "%d.".
    bool AddZero() const;
    QCheckBox* AddZeroBox() const { return m_addZero; }

private:
    QCheckBox* m_addZero;
};

class CSpindleSpeedDlg final : public CSpeedScaleDlg {
    Q_OBJECT
public:
    explicit CSpindleSpeedDlg(QWidget* parent = nullptr);
};

}  // namespace editor::ncfunctions

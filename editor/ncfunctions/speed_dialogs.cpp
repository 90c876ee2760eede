/*
 * Implements the shared scale dialog and its feed and spindle variants. The base builds a 0–300 %
 * slider with labels under chosen ticks, an integer edit for a new value, an options area for
 * subclasses and the button row. OnChooseMode enables only the side that is chosen. Refusal checks
 * the active number for zero, and accept shows that message and keeps the dialog open. The
 * subclasses supply only their texts and, for feed, the add-zero check box.
 */
#include "editor/ncfunctions/speed_dialogs.h"

#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/number_edits.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

namespace editor::ncfunctions {
namespace {

// Over the range 0 to 300 this gives 31 tick marks.
constexpr int kTickInterval = 10;
constexpr int kLabelledPercents[] = {100, 200, 300};

// "%%" writes a literal percent sign, so 150 gives "150%".
QString percentTip(int percent) { return QString::asprintf("%d%%", percent); }

}  // namespace

CSpeedScaleDlg::CSpeedScaleDlg(const Texts& texts, QWidget* parent) : QDialog(parent), m_texts(texts)
{
    setWindowTitle(texts.title);
    m_byPercent = new QRadioButton(QStringLiteral("按百分比调整"), this);
    m_newValue = new QRadioButton(QStringLiteral("调整为新值"), this);
    m_byPercent->setChecked(true);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, kMaxPercent);
    m_slider->setTickInterval(kTickInterval);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setValue(kOpeningPercent);
    m_slider->setToolTip(percentTip(kOpeningPercent));
    // The tooltip follows every change so that hovering shows the current value. The tip pops up
    // under the cursor only while the handle is held.
    connect(m_slider, &QSlider::valueChanged, this, [this](int percent) {
        m_slider->setToolTip(percentTip(percent));
        // While dragged the tip stays up and shows the new position.
        if (m_slider->isSliderDown()) {
            QToolTip::showText(QCursor::pos(), percentTip(percent), m_slider);
        }
    });

    // Each label is centred under its tick: six equal columns put 100 % and 200 % at the
    // borders of the second and fourth pair; 300 % ends at the right end.
    constexpr int kColumns = 6;
    auto* scale = new QGridLayout;
    scale->addWidget(m_slider, 0, 0, 1, kColumns);
    for (int column = 0; column < kColumns; ++column) {
        scale->setColumnStretch(column, 1);
    }
    for (const int percent : kLabelledPercents) {
        auto* label = new QLabel(QStringLiteral("%1%").arg(percent), this);
        // For 100 this gives column 2, for 200 column 4 and for 300 column 6. The first two labels
        // span the two columns before their border and are centred on it, while 300 sits in column
        // 5, aligned right.
        const int column = kColumns * percent / kMaxPercent;
        if (percent == kMaxPercent) {
            scale->addWidget(label, 1, column - 1, Qt::AlignRight);
        } else {
            scale->addWidget(label, 1, column - 1, 1, 2, Qt::AlignHCenter);
        }
        // The labels are kept so that OnChooseMode can dim them together with the slider.
        m_sliderLabels << label;
    }

    m_valueLabel = new QLabel(texts.valueLabel, this);
    m_valueEdit = new controls::CIntegerEdit(this);
    m_valueEdit->setText(texts.openingValue);
    auto* valueRow = new QHBoxLayout;
    // The 20-pixel indent places the value row under its radio button.
    valueRow->addSpacing(20);
    valueRow->addWidget(m_valueLabel);
    valueRow->addWidget(m_valueEdit, 1);

    m_options = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_byPercent);
    layout->addLayout(scale);
    layout->addSpacing(8);
    layout->addWidget(m_newValue);
    layout->addLayout(valueRow);
    layout->addLayout(m_options);
    const ButtonRow buttons = makeButtonRow(*this, true);
    m_ok = buttons.ok;
    layout->addLayout(buttons.layout);

    connect(m_byPercent, &QRadioButton::toggled, this, &CSpeedScaleDlg::OnChooseMode);
    // The direct call applies the starting state: percentage mode, with the value edit disabled.
    OnChooseMode();
    setMinimumWidth(320);
}

void CSpeedScaleDlg::AddOption(QWidget* option) { m_options->addWidget(option); }

void CSpeedScaleDlg::OnChooseMode()
{
    const bool byPercent = ByPercent();
    m_slider->setEnabled(byPercent);
    for (QLabel* label : m_sliderLabels) {
        label->setEnabled(byPercent);
    }
    m_valueEdit->setEnabled(!byPercent);
    m_valueLabel->setEnabled(!byPercent);
}

bool CSpeedScaleDlg::ByPercent() const { return m_byPercent->isChecked(); }
int CSpeedScaleDlg::Percent() const { return m_slider->value(); }
int CSpeedScaleDlg::Value() const { return integerOf(*m_valueEdit); }

QString CSpeedScaleDlg::Refusal() const
{
    if (ByPercent()) {
        // 0 is reachable because the slider range starts at 0. Only the mode that is chosen is
        // checked.
        return Percent() == 0 ? QStringLiteral("百分比不能为0") : QString();
    }
    // The new value is refused only when it is 0, with the subclass's own message.
    return Value() == 0 ? m_texts.zeroValue : QString();
}

void CSpeedScaleDlg::accept()
{
    // On a refusal the message is shown and the dialog stays open, so only a usable entry closes
    // it with OK.
    if (const QString refusal = Refusal(); !refusal.isEmpty()) {
        platform::ui::showMessage(refusal, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    QDialog::accept();
}

CFeedRateDlg::CFeedRateDlg(QWidget* parent)
    : CSpeedScaleDlg({QStringLiteral("调整进给速度"), QStringLiteral("进给速度"), QStringLiteral("1000."),
                      QStringLiteral("进给速度不能为0")},
                     parent)
{
    // The box goes into the options area, below the value row and above the buttons.
    m_addZero = new QCheckBox(QStringLiteral("后补零"), this);
    AddOption(m_addZero);
}

bool CFeedRateDlg::AddZero() const { return m_addZero->isChecked(); }

CSpindleSpeedDlg::CSpindleSpeedDlg(QWidget* parent)
    : CSpeedScaleDlg({QStringLiteral("调整主轴转速"), QStringLiteral("主轴转速"), QStringLiteral("2000"),
                      QStringLiteral("主轴转速不能为0")},
                     parent)
{
}

}  // namespace editor::ncfunctions

/*
 * Keeps one range and one value per slider action and pushes them into every QSlider the action
 * creates, so each toolbar copy shows the same position. A file-wide registry of live actions,
 * filled by the constructor and emptied by the destructor, lets the static GetPos find an action
 * by command id. Slider moves reach SetValue, which updates the other copies and then runs the
 * command callback.
 */
#include "controls/widgets/slider_button.h"

#include <QSlider>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace controls {

namespace {

// The slider actions alive, for GetPos by command id (UI thread only).
std::vector<CSliderButton*>& liveButtons()
{
    // A function-local static, so the registry exists before the first constructor runs; it holds
    // raw pointers, and each destructor removes its own.
    static std::vector<CSliderButton*> buttons;
    return buttons;
}

}  // namespace

CSliderButton::CSliderButton(int commandId, std::function<void(int)> runCommand, QObject* parent, int width)
    : QWidgetAction(parent),
      m_commandId(commandId),
      m_runCommand(std::move(runCommand)),
      m_width(width == 0 ? kDefaultWidth : width)
{
    setData(commandId);
    liveButtons().push_back(this);
}

CSliderButton::~CSliderButton()
{
    auto& buttons = liveButtons();
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

void CSliderButton::fitTo(QSlider* slider, Qt::Orientation orientation) const
{
    slider->setOrientation(orientation);
    if (orientation == Qt::Horizontal) {
        slider->setFixedSize(m_width, kThickness);
    } else {
        slider->setFixedSize(kThickness, m_width);
    }
}

QWidget* CSliderButton::createWidget(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(m_minimum, m_maximum);
    slider->setValue(m_value);
    slider->setToolTip(toolTip());
    if (auto* bar = qobject_cast<QToolBar*>(parent)) {
        fitTo(slider, bar->orientation());
        // The slider is fitted again each time the toolbar changes orientation, which swaps its
        // width and thickness.
        connect(bar, &QToolBar::orientationChanged, slider, [this, slider](Qt::Orientation o) { fitTo(slider, o); });
    } else {
        fitTo(slider, Qt::Horizontal);
    }
    // SetValue stores m_value before it moves the other copies, so the valueChanged they send back
    // equals m_value and does not run the command again.
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_value) {
            SetValue(value, true);
        }
    });
    // Release always notifies, even when the value did not change, which gives the command one
    // more run at the final position.
    connect(slider, &QSlider::sliderReleased, this, [this, slider] { SetValue(slider->value(), true); });
    return slider;
}

void CSliderButton::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    for (QWidget* widget : createdWidgets()) {
        static_cast<QSlider*>(widget)->setRange(minimum, maximum);
    }
    // std::max keeps the clamp bounds in order: SetRange(10, 5) clamps the value to 10.
    m_value = std::clamp(m_value, minimum, std::max(minimum, maximum));
}

void CSliderButton::SetValue(int value, bool notify)
{
    m_value = value;
    for (QWidget* widget : createdWidgets()) {
        auto* slider = static_cast<QSlider*>(widget);
        // A copy being dragged is left alone so its thumb is not pulled from under the user; equal
        // values are skipped to avoid a needless valueChanged.
        if (slider->value() != value && !slider->isSliderDown()) {
            slider->setValue(value);
        }
    }
    if (notify && m_runCommand) {
        m_runCommand(m_commandId);
    }
}

int CSliderButton::GetPos(int commandId)
{
    for (const CSliderButton* button : liveButtons()) {
        if (button->m_commandId != commandId) {
            continue;
        }
        for (QWidget* widget : button->createdWidgets()) {
            // Only the widget holding the slider is checked for being hidden, and the first match
            // in registry order wins.
            const QWidget* bar = widget->parentWidget();
            if (bar != nullptr && !bar->isHidden()) {
                return static_cast<QSlider*>(widget)->value();
            }
        }
    }
    return -1;
}

}  // namespace controls

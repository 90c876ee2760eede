#pragma once

// A toolbar speed slider: one action whose slider shows on every toolbar it is added to,
// 150 x 25 (25 x 150 on a vertical toolbar). All copies share one range and one value;
// moving any of them runs the action's command on each change and once more on release.

#include <QWidgetAction>

#include <functional>

class QSlider;

namespace controls {

class CSliderButton : public QWidgetAction {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 150;
    static constexpr int kThickness = 25;

    // runCommand receives the command id when a change is to be sent.
    CSliderButton(int commandId, std::function<void(int)> runCommand, QObject* parent, int width = 0);
    ~CSliderButton() override;

    int CommandId() const { return m_commandId; }
    void SetRange(int minimum, int maximum);
    // Sets every copy; with notify the command runs once.
    void SetValue(int value, bool notify);
    int Value() const { return m_value; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }

    // The value of the first slider of the command on a toolbar that is not hidden; -1
    // when there is none.
    static int GetPos(int commandId);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void fitTo(QSlider* slider, Qt::Orientation orientation) const;

    int m_commandId;
    std::function<void(int)> m_runCommand;
    int m_width;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};

}  // namespace controls

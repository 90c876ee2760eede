// The toolbar slider: copies on several toolbars agree, a drag runs the command on each
// change and on release, GetPos skips hidden toolbars, vertical toolbars turn it.

#include "controls/widgets/slider_button.h"

#include <QMainWindow>
#include <QSlider>
#include <QToolBar>
#include <gtest/gtest.h>

#include <vector>

namespace {

using controls::CSliderButton;

// Puts one slider button action on two toolbars of a shown main window. It checks that both slider
// copies share range, value and size, that dragging either copy runs the command callback, that
// GetPos gives the value only while some toolbar holding the button is visible, and that a toolbar
// on the left side turns its copy vertical. kSimulationSpeed is the id given to the button, the id
// every run must carry, and the key GetPos is asked with; 33014, which no button here uses, gives
// -1.
constexpr int kSimulationSpeed = 32862;

class SliderButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = window.addToolBar(QStringLiteral("模拟工具"));
        second = window.addToolBar(QStringLiteral("自定义"));
        first->addAction(&button);
        second->addAction(&button);
        button.SetRange(0, 40000);
        // The false argument sets the value without running the command, so runs stays empty until
        // a drag.
        button.SetValue(1000, false);
        window.show();
    }
    QSlider* copy(QToolBar* bar) { return static_cast<QSlider*>(bar->widgetForAction(&button)); }

    // runs is declared before the button, so it is destroyed after the button whose callback
    // writes into it.
    std::vector<int> runs;
    QMainWindow window;
    CSliderButton button{kSimulationSpeed, [this](int id) { runs.push_back(id); }, nullptr};
    QToolBar* first = nullptr;
    QToolBar* second = nullptr;
};

TEST_F(SliderButtonTest, CopiesShareRangeAndValueAndSizeWithoutSending)
{
    for (QToolBar* bar : {first, second}) {
        EXPECT_EQ(copy(bar)->maximum(), 40000);
        EXPECT_EQ(copy(bar)->value(), 1000);
        EXPECT_EQ(copy(bar)->size(), QSize(150, 25));
    }
    EXPECT_TRUE(runs.empty());
}

TEST_F(SliderButtonTest, DraggingEitherCopyRunsTheCommandOnEachChangeAndOnRelease)
{
    for (QToolBar* dragged : {first, second}) {
        runs.clear();
        QSlider* slider = copy(dragged);
        QToolBar* other = dragged == first ? second : first;
        // While the slider is held down, positions 2000, 2000 and 3000 make two changes; the
        // repeated 2000 makes none. Those two changes and the release give the three runs. The
        // other copy follows to 3000 during the drag. The value is then reset to 1000 without a
        // run for the next toolbar.
        slider->setSliderDown(true);
        slider->setSliderPosition(2000);
        slider->setSliderPosition(2000);
        slider->setSliderPosition(3000);
        EXPECT_EQ(copy(other)->value(), 3000);
        slider->setSliderDown(false);
        EXPECT_EQ(runs, (std::vector<int>{kSimulationSpeed, kSimulationSpeed, kSimulationSpeed}));
        EXPECT_EQ(button.Value(), 3000);
        button.SetValue(1000, false);
    }
}

TEST_F(SliderButtonTest, GetPosSkipsHiddenToolbars)
{
    EXPECT_EQ(CSliderButton::GetPos(kSimulationSpeed), 1000);
    first->hide();
    EXPECT_EQ(CSliderButton::GetPos(kSimulationSpeed), 1000);
    second->hide();
    EXPECT_EQ(CSliderButton::GetPos(kSimulationSpeed), -1);
    EXPECT_EQ(CSliderButton::GetPos(33014), -1);
}

TEST_F(SliderButtonTest, VerticalToolbarTurnsTheSlider)
{
    // Moving the second toolbar to the left area swaps its copy's orientation and its 150 by 25
    // size.
    window.addToolBar(Qt::LeftToolBarArea, second);
    EXPECT_EQ(copy(second)->orientation(), Qt::Vertical);
    EXPECT_EQ(copy(second)->size(), QSize(25, 150));
}

}  // namespace

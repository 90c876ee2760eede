#pragma once

// What the cutting-view benchmarks hand the view in place of the application and its main
// frame: factory settings, no interpreter, a status bar that shows nothing and, when given a
// speed, a cutting slider standing at it. Also the event loop they run until a view's state
// holds.

#include "controls/widgets/slider_button.h"
#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "simulate/unit_circle_table.h"
#include "tests/support/default_app_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace benchcut {

// Longer than any frame or cut measured takes; a wait past it has hung.
inline constexpr qint64 kGiveUpMs = 600000;

using BenchApp = testsupport::DefaultAppServices;

class BenchFrame final : public quorel::IFrameServices {
public:
    BenchFrame() = default;
    // With a cutting slider at speed (0..1000), which the view reads as its refresh interval.
    explicit BenchFrame(int speed) : m_slider(std::in_place, cmd::CuttingSpeed, std::function<void(int)>(), nullptr)
    {
        m_slider->SetRange(0, 1000);
        m_slider->SetValue(speed, false);
    }
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_circle; }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return m_slider ? &*m_slider : nullptr; }
    QComboBox* DisplayLayerCombo() const override { return nullptr; }
    void OnSetPaneText(int, const QString&) override {}
    // The view's cut ends where the frame stops being busy ("切削完成" follows at once).
    void SetBusy(bool busy) override
    {
        if (!busy) {
            m_busyEnded = std::chrono::steady_clock::now();
        }
    }
    std::chrono::steady_clock::time_point BusyEnded() const { return m_busyEnded; }
    bool IsBusy() const override { return false; }

private:
    const simulate::UnitCircleTable m_circle = simulate::BuildUnitCircleTable();
    mutable std::optional<controls::CSliderButton> m_slider;
    std::chrono::steady_clock::time_point m_busyEnded{};
};

// Lets events run until done() holds.
template <class Done>
void runUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kGiveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}

}  // namespace benchcut

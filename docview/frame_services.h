#pragma once

// What the views of a document may call on the main frame and on the application, so a
// view folder links this contract instead of the application shell. The main frame and
// the application object implement these.

#include "simulate/unit_circle_table.h"

#include <QString>

namespace nc {
class CNcInterpreter;
}
namespace settings {
struct CuttingSettings;
struct EditorSettings;
struct GeneralSettings;
struct MonitorSettings;
struct PathSettings;
struct SimulatorSettings;
}  // namespace settings

class QComboBox;

namespace controls {
class CSliderButton;
}

namespace quorel {

class IFrameServices {
public:
    virtual ~IFrameServices() = default;
    // The unit circle the interpreter and the tool-path drawing read for arcs.
    virtual const simulate::UnitCircleTable& UnitCircleTable() const = 0;
    // The speed sliders of the toolbars (every copy shares one value).
    virtual controls::CSliderButton* SimulationSpeedSlider() const = 0;
    virtual controls::CSliderButton* CuttingSpeedSlider() const = 0;
    virtual QComboBox* DisplayLayerCombo() const = 0;
    // Text of status pane 0..3; other indexes do nothing.
    virtual void OnSetPaneText(int pane, const QString& text) = 0;
    // Set by the cutting worker for the length of a cut; blocks exit meanwhile.
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;
};

// The settings hub and the interpreter.
class IAppServices {
public:
    virtual ~IAppServices() = default;
    virtual settings::GeneralSettings& General() = 0;
    virtual settings::EditorSettings& Editor() = 0;
    virtual settings::SimulatorSettings& Simulator() = 0;
    virtual settings::MonitorSettings& Monitor() = 0;
    virtual settings::PathSettings& Paths() = 0;
    virtual settings::CuttingSettings& Cutting() = 0;
    virtual nc::CNcInterpreter* Interpreter() const = 0;
};

}  // namespace quorel

/*
 * Gives a view the IAppServices it needs by handing out references to six default-constructed
 * settings objects owned by this instance, so a test can read or change them between calls;
 * Interpreter() always returns null.
 */
#pragma once

// The application's services for a view made outside the application: factory settings held
// here, and no interpreter.

#include "docview/frame_services.h"
#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"

namespace testsupport {

class DefaultAppServices final : public quorel::IAppServices {
public:
    settings::GeneralSettings& General() override { return m_general; }
    settings::EditorSettings& Editor() override { return m_editor; }
    settings::SimulatorSettings& Simulator() override { return m_simulator; }
    settings::MonitorSettings& Monitor() override { return m_monitor; }
    settings::PathSettings& Paths() override { return m_paths; }
    settings::CuttingSettings& Cutting() override { return m_cutting; }
    nc::CNcInterpreter* Interpreter() const override { return nullptr; }

private:
    // The references returned above point into these members, so they stay valid only while this
    // object lives.
    settings::GeneralSettings m_general;
    settings::EditorSettings m_editor;
    settings::SimulatorSettings m_simulator;
    settings::MonitorSettings m_monitor;
    settings::PathSettings m_paths;
    settings::CuttingSettings m_cutting;
};

}  // namespace testsupport

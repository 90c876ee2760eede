#include "toolpath/ui/query_commands.h"

#include "toolpath/ui/machining_time_compute.h"
#include "toolpath/ui/machining_time_dlg.h"
#include "toolpath/ui/simu_view.h"
#include "toolpath/ui/tool_path_report_dlg.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <QPointer>

namespace toolpath {

namespace {

constexpr int kCloseAllMeasureWindows = 0;
constexpr int kKeepMachiningTime = 1;

// A run is asked to stop, silently: the query then shows the path as it is.
void StopRunQuietly(SimuView& view)
{
    if (view.IsRunning()) {
        view.SetRunFlag(false);
    }
}

}  // namespace

void OnToolPathReport(SimuView& view)
{
    StopRunQuietly(view);
    view.CloseMeasureWindows(kCloseAllMeasureWindows);
    CToolPathReportDlg dialog(&view);
    dialog.exec();
}

void OnMachiningTime(SimuView& view)
{
    StopRunQuietly(view);
    view.CloseMeasureWindows(kKeepMachiningTime);
    // The estimate reads the active document's view when asked; without a finder, the
    // view that opened the window.
    OpenMachiningTimeWindow([finder = view.Services().activeView, opener = QPointer<SimuView>(&view)](
                                CMachiningTimeDlg& dialog) {
        SimuView* target = finder ? finder() : opener.data();
        if (target != nullptr) {
            ComputeMachiningTime(target->Records(), dialog);
        }
    });
}

void QueryCommands(quorel::CommandSet& commands, SimuView& view)
{
    for (const int id : {cmd::ToolPathReport, cmd::MachiningTime}) {
        commands.add(id, {[&view, id] {
                              if (id == cmd::ToolPathReport) {
                                  OnToolPathReport(view);
                              } else {
                                  OnMachiningTime(view);
                              }
                          },
                          [&view, id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath

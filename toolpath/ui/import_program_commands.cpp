/*
 * Registers the import command: while the view runs it refuses. Otherwise it asks for an NC, text
 * or any file and hands a chosen path to the view. The command is enabled only when the view's
 * rule says true.
 */
#include "toolpath/ui/import_program_commands.h"

#include "toolpath/ui/simu_view.h"

#include "controls/widgets/file_dialogs.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace toolpath {

namespace {

const char* const kImportFilter = "nc 文件(*.nc);;txt 文件(*.txt);;All Files(*.*)";

}  // namespace

void ImportProgramCommands(quorel::CommandSet& commands, SimuView& view)
{
    commands.add(cmd::ImportProgram,
                 {[&view] {
                      // Checked before the dialog opens, so the user never picks a file that could
                      // not be loaded.
                      if (view.IsRunning()) {
                          view.RefuseWhileRunning();
                          return;
                      }
                      const QString path = controls::chooseOpenFile(nullptr, QString(), QString(),
                                                                    QString::fromUtf8(kImportFilter));
                      // An empty path means the dialog was cancelled and nothing is loaded.
                      if (!path.isEmpty()) {
                          view.ImportProgramFile(path);
                      }
                  },
                  [&view] { return quorel::ToolpathCommandEnabled(view, cmd::ImportProgram).value_or(false); }});
}

}  // namespace toolpath

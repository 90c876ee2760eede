/*
 * Registers the application's file commands. New and save all are enabled only while a document
 * template exists, open has no enabled test, and each recent-file slot is enabled only while the
 * recent list reaches it.
 */
#include "app/app_commands.h"

#include "app/quorel_app.h"

#include "docview/command_ids.h"

namespace quorel {

void addApplicationCommands(CommandSet& commands, CQuorelApp& app)
{
    const auto haveTemplate = [&app] { return app.DocumentTemplate() != nullptr; };
    commands.add(cmd::FileNew, {[&app] { app.OnFileNew(); }, haveTemplate, {}});
    commands.add(cmd::FileOpen, {[&app] { app.OnFileOpen(); }, {}, {}});
    commands.add(cmd::SaveAll, {[&app] { app.SaveAll(); }, haveTemplate, {}});
    // Slot id FileMruFirst + k needs more than k recent files; for example, the third slot needs
    // three.
    for (int id = cmd::FileMruFirst; id <= cmd::FileMruLast; ++id) {
        commands.add(id, {[&app, id] { app.OnOpenRecentFile(id); },
                          [&app, id] { return app.RecentFiles().size() > id - cmd::FileMruFirst; }, {}});
    }
}

}  // namespace quorel

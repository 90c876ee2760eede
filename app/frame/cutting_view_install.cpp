/*
 * Hooks the cutting view into the document template: the document's command groups gain the
 * cutting part commands, and the cutting column's maker is replaced by one that builds a
 * CSolidCutView wired to the application, the main frame and the document.
 */
#include "app/frame/cutting_view_install.h"

#include "app/doc/cutting_part_commands.h"
#include "app/doc/quorel_doc.h"
#include "app/frame/program_doc_template.h"
#include "app/frame/view_factories.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "app/status_progress.h"

#include "cutting/view/solid_cut_view.h"
#include "editor/model/program_text_reader.h"
#include "editor/view/quorel_view.h"

#include <memory>

namespace quorel {

void InstallCuttingView(CProgramDocTemplate& documents, CQuorelApp& app, CommandGroups<cutting::CSolidCutView> groups)
{
    // The part commands of the cutting menu are the document's, which holds the part.
    documents.CommandGroups().document.add(CuttingPartCommands);
    // Held behind a shared pointer so the maker, and every copy of it, uses one set of groups that
    // outlives this call.
    auto shared = std::make_shared<const CommandGroups<cutting::CSolidCutView>>(std::move(groups));
    documents.CommandGroups().views.cutting = [&app, shared](CQuorelDoc& document, std::function<void()> ended,
                                                             QWidget* parent) -> QWidget* {
        CMainFrame* frame = app.MainFrame();
        if (frame == nullptr) {
            return makeCuttingPlaceholder(document, std::move(ended), parent);
        }
        cutting::SolidCutViewServices services{
            app,
            *frame,
            [&document]() -> std::unique_ptr<nc::ProgramLines> {
                // Each call reads the document's current program text into a new reader that the
                // caller owns.
                return std::make_unique<editor::ProgramTextReader>(document.ProgramText());
            },
            [&document] {
                const editor::CQuorelView* editorView = document.EditorView();
                // An empty path while the document has no editor view.
                return editorView != nullptr ? editorView->PathName() : QString();
            },
            document.GetPartTriangles(),
            &document.ToolList(),
            [&app] { return app.DefaultCuttingTool(); },
            *shared,
            std::move(ended),
            [frame] { return frame->StatusProgress(); },
            [&app] { return app.AppFolder(); },
            [frame](bool keepShownWhenDone) -> std::unique_ptr<platform::IProgress> {
                // Progress goes to the main frame's status bar; when asked, it stays shown after
                // the work is done.
                auto progress = std::make_unique<StatusBarProgress>(frame->StatusProgress());
                if (keepShownWhenDone) {
                    progress->keepShownWhenDone();
                }
                return progress;
            },
        };
        return new cutting::CSolidCutView(std::move(services), parent);
    };
}

}  // namespace quorel

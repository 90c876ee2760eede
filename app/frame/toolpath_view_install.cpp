/*
 * Registers a factory on the document template's tool-path column that builds a toolpath::SimuView
 * for each program document. The factory wires the view's services to the application, the main
 * frame and that document through small callbacks. The command groups are moved once into a
 * shared, read-only object that every view made later reads. If the application has no main frame
 * yet, the factory returns the placeholder instead. The callbacks hold the application and the
 * document by reference, so both must outlive each view built.
 */
#include "app/frame/toolpath_view_install.h"

#include "app/command_line.h"
#include "app/doc/part_commands.h"
#include "app/doc/quorel_doc.h"
#include "app/frame/child_frame.h"
#include "app/frame/program_doc_template.h"
#include "app/find_view.h"
#include "app/frame/view_factories.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"

#include "editor/view/quorel_view.h"
#include "toolpath/ui/simu_view.h"

#include <memory>

namespace quorel {

void InstallToolpathView(CProgramDocTemplate& documents, CQuorelApp& app, CommandGroups<toolpath::SimuView> groups)
{
    // A shared_ptr keeps the stored callable copyable, as std::function requires, while every view
    // built later is handed the same groups.
    auto shared = std::make_shared<const CommandGroups<toolpath::SimuView>>(std::move(groups));
    documents.CommandGroups().views.toolpath = [&app, shared](CQuorelDoc& document, QWidget* parent) -> QWidget* {
        CMainFrame* frame = app.MainFrame();
        if (frame == nullptr) {
            return makeToolpathPlaceholder(document, parent);
        }
        toolpath::SimuViewServices services{
            app,
            *frame,
            document.ProgramText(),
            document.GetPartTriangles(),
            [&document](const QString& title) { document.SetDocumentTitle(title); },
            [&document](int id) { return document.CommandEnabled(id); },
            [&document](int id) { document.ExecuteCommand(id); },
            [&app] { return app.CurrentSimulationTool(); },
            [&document](editor::ISimulationLink* link) {
                // A document with no editor view gets no link, and the call does nothing.
                if (editor::CQuorelView* editorView = document.EditorView()) {
                    editorView->SetSimuView(link);
                }
            },
            *shared,
            isValidFileNameLength,
            [] { return FindActiveViewOfClass<toolpath::SimuView>(); },
            [&document]() -> IProgramEditorView* { return document.EditorView(); },
            [&app] { return app.General().metric; },
            [&app] { return app.AppFolder(); },
            [&document] { return document.ToolList(); },
            [&document] { return partToleranceValue(document.m_strPartTolerance); },
            [](QWidget* view) {
                // The walk goes up the parent chain to the nearest CChildFrame, so nesting inside
                // layouts or splitters does not matter; with no such ancestor nothing is
                // activated.
                for (QWidget* frame = view; frame != nullptr; frame = frame->parentWidget()) {
                    if (auto* child = qobject_cast<CChildFrame*>(frame)) {
                        child->ActivateColumnOf(view);
                        return;
                    }
                }
            },
        };
        // The services are moved into the view, and the given parent becomes its Qt owner.
        return new toolpath::SimuView(std::move(services), parent);
    };
}

}  // namespace quorel

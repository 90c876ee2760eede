// The tool-path view's current tool: the check, the solids and their lists, the rotary
// axes placed for the tool, and the panel's and the menu's ways of changing it. The lists
// are compiled in paintGL; here the solids are set under the viewport's lock and a frame
// is asked for.
#include "toolpath/ui/simu_view.h"

#include "toolpath/current_tool.h"
#include "toolpath/library_tool_choice.h"
#include "toolpath/tool_axes.h"
#include "toolpath/tool_check.h"

#include "nc/nc_interpreter.h"
#include "platform/file_io.h"
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"
#include "tools/tool_library.h"
#include "tools/ui/tool_holder_dlg.h"
#include "tools/ui/tool_library_dlg.h"

#include <QPointer>
#include <QThread>

#include <mutex>

namespace toolpath {

namespace {

// Passes the length explicitly, since a string_view need not end in a null character.
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// True when toolCheckMessage has nothing to say. Otherwise the message goes to a critical box and
// the result is false; the box is shown at once only on the view's own thread, and is queued to
// that thread from any other.
bool SimuView::ValidateTool(const tools::ToolRecord& tool)
{
    const std::optional<std::string_view> message = toolCheckMessage(tool);
    if (!message) {
        return true;
    }
    if (QThread::currentThread() == thread()) {
        platform::ui::showMessage(fromUtf8(*message), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                                  this);
    } else {
        // A worker (the checking run) never shows a box itself nor waits for one: the UI
        // thread may be waiting for the worker.
        platform::ui::queueCall(this, [view = QPointer<SimuView>(this), text = fromUtf8(*message)] {
            // If the view is gone by the time the queued call runs, the QPointer hands null as the
            // parent.
            platform::ui::showMessage(text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, view.data());
        });
    }
    return false;
}

// Rebuilds from the view's own settings copy, so the result is SetTool's for whatever those
// settings hold now.
bool SimuView::BuildToolLists() { return SetTool(m_settings); }

// Called from a run: only the drawer is touched here, under the viewport's lock that paintGL also
// takes; the view's settings copy is brought up to date later, on the UI thread.
bool SimuView::BuildToolListsInRun(const tools::ToolRecord& tool)
{
    // The drawer reads only the tool's part of the settings; the rest is the UI thread's.
    ViewSettings changed;
    setCurrentTool(changed, tool);
    bool set = false;
    {
        std::lock_guard lock(m_viewport.Lock());
        set = m_toolDrawer.SetTool(changed);
    }
    // The view's own copy follows on the UI thread.
    platform::ui::queueCall(this, [view = QPointer<SimuView>(this), tool] {
        if (view != nullptr) {
            setCurrentTool(view->m_settings, tool);
            emit view->ToolControlsChanged();
        }
    });
    // The new lists are compiled in paintGL, so the run waits for the frame it asked for before
    // going on with the new tool.
    WaitForFrame(m_viewport.RequestFrame());
    return set;
}

// Without an interpreter, setupMultiAxis gets no parameters. The axes it returns are set either
// way; only setup.ok reports whether the setup succeeded.
bool SimuView::SetupMultiAxis()
{
    const nc::CNcInterpreter* interpreter = m_services.app.Interpreter();
    const std::optional<nc::MultiAxisParams> params =
        interpreter != nullptr ? std::optional(interpreter->GetMultiAxisParams()) : std::nullopt;
    const MultiAxisSetup setup = setupMultiAxis(params ? &*params : nullptr, m_settings.tool);
    SetRotaryAxes(setup.axes);
    return setup.ok;
}

// Does nothing under RTCP, when the axes are not multi-axis, or when there is no interpreter.
// Otherwise the axes are set only when ApplyToolLengthToAxes reports a change for the current
// tool's length.
void SimuView::FollowToolWithAxes()
{
    RotaryAxes axes = GetRotaryAxes();
    const nc::CNcInterpreter* interpreter = m_services.app.Interpreter();
    if (axes.rtcp || !toolpath::IsMultiAxis(axes) || interpreter == nullptr) {
        return;
    }
    if (ApplyToolLengthToAxes(interpreter->GetMultiAxisParams(), m_settings.tool, axes)) {
        SetRotaryAxes(axes);
    }
}

// While a run goes on, no frame is asked for here.
void SimuView::RequestToolFrame()
{
    if (!IsRunning()) {
        m_viewport.RequestFrame();
    }
}

// Kinds outside None..Chamfer are refused. Kinds up to Line have no solid and read no library. A
// solid kind takes its tool from the library file; when no tool is chosen, or the chosen tool
// fails the check, the settings are left as they were.
bool SimuView::SelectToolType(int type)
{
    SetRunFlag(false);
    if (type < tools::kind::None || type > tools::kind::Chamfer) {
        return false;
    }
    if (type <= tools::kind::Line) {
        setPanelToolType(m_settings, type);
        // Choosing no tool also hides the tool, so a later run starts with it hidden.
        if (type == tools::kind::None) {
            m_toolShown.store(false);
        }
        SetTool(m_settings);
        FollowToolWithAxes();
        return true;
    }

    std::string bytes;
    if (platform::readFile(tools::ui::libraryFile(ToolDialogServices()), bytes)) {
        platform::ui::showMessage(fromUtf8(tools::kToolLibraryFileError), QMessageBox::Warning);
        emit ToolControlsChanged();
        return false;
    }
    const LibraryChoice choice = chooseLibraryTool(bytes, type);
    // Only the no-tool-of-this-type failure gets its own box; every failure then leaves through
    // the check below.
    if (choice.failure == LibraryChoiceFailure::NoToolOfType) {
        platform::ui::showMessage(fromUtf8(kNoLibraryToolOfType), QMessageBox::Information, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
    }
    if (!choice.tool || !ValidateTool(*choice.tool)) {
        // The panel's combo goes back to the type kept.
        emit ToolControlsChanged();
        return false;
    }
    // The library tool replaces the current one only after it has passed the check.
    setCurrentTool(m_settings, *choice.tool);
    BuildToolLists();
    FollowToolWithAxes();
    emit ToolControlsChanged();
    return true;
}

// Validates the current tool under the new kind. On failure, both the kind and the shown flag go
// back, so a refused type leaves the view unchanged. An out-of-range type keeps the old kind but
// is still validated. For example, None with a tool that fails the check returns false, and the
// tool stays shown.
bool SimuView::ApplyToolType(int type)
{
    SetRunFlag(false);
    const int previousType = m_settings.drawingToolKind;
    const bool previousShown = m_toolShown.load();
    if (type == tools::kind::None) {
        m_toolShown.store(false);
    }
    if (type >= tools::kind::None && type <= tools::kind::Chamfer) {
        m_settings.drawingToolKind = type;
    }
    if (!ValidateTool(m_settings.tool)) {
        m_settings.drawingToolKind = previousType;
        m_toolShown.store(previousShown);
        return false;
    }
    BuildToolLists();
    return true;
}

// The view's colour always changes. The tool record's colour and the lists change only when the
// tool passes the check.
void SimuView::SetToolColor(tools::Colour colour)
{
    SetRunFlag(false);
    m_settings.toolColour = colour;
    m_settings.toolLight = toLight(colour);
    if (ValidateTool(m_settings.tool)) {
        m_settings.tool.colour = colour;
        BuildToolLists();
    }
    RequestToolFrame();
}

void SimuView::SetToolShaded(bool shaded)
{
    SetRunFlag(false);
    // The drawer treats a display value of 1 as shaded and anything else as flat.
    m_settings.tool.display = shaded ? 1 : 0;
    if (ValidateTool(m_settings.tool)) {
        BuildToolLists();
    }
    RequestToolFrame();
}

void SimuView::SetToolTransparent(bool transparent)
{
    SetRunFlag(false);
    {
        // Under the lock because paintGL reads the drawer. No lists are rebuilt, since DrawSolids
        // reads the transparency each time it draws.
        std::lock_guard lock(m_viewport.Lock());
        m_toolDrawer.SetTransparent(transparent);
    }
    RequestToolFrame();
}

void SimuView::OnCurrentToolAndHolder()
{
    SetRunFlag(false);
    const std::unique_ptr<tools::ui::CToolHolderDlg> dialog =
        tools::ui::CToolHolderDlg::ForSimulator(0, ToolDialogServices());
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    // The whole settings copy is kept, because setCurrentTool may change more than the tool
    // record, and a refused tool must restore all of it.
    const ViewSettings kept = m_settings;
    setCurrentTool(m_settings, dialog->Tool());
    if (!ApplyToolType(m_settings.drawingToolKind)) {
        // The check has said why.
        m_settings = kept;
        return;
    }
    FollowToolWithAxes();
    emit ToolControlsChanged();
}

void SimuView::OnToolLibrary()
{
    // Management only: nothing the dialog returns changes the view's tool.
    tools::ui::CToolLibraryDlg dialog(tools::ui::CToolLibraryDlg::Management, ToolDialogServices());
    dialog.exec();
}

// The current tool is read through a QPointer, so a dialog that outlives the view gets no tool.
// When the services are unset, the unit falls back to metric and the folder to an empty path.
tools::ui::ToolPageServices SimuView::ToolDialogServices() const
{
    return {[view = QPointer<const SimuView>(this)]() -> std::optional<tools::ToolRecord> {
                return view != nullptr ? std::optional(view->GetCurrentTool()) : std::nullopt;
            },
            m_services.isMetric ? m_services.isMetric : [] { return true; },
            m_services.appFolder ? m_services.appFolder : [] { return std::filesystem::path(); }};
}

void SimuView::CheckToolAfterLoad()
{
    // The check runs on a copy, so the settings' tool record is not changed by it.
    tools::ToolRecord copy = m_settings.tool;
    if (ValidateTool(copy)) {
        BuildToolLists();
        return;
    }
    // Drawn as no tool; the panel's combo follows.
    setPanelToolType(m_settings, tools::kind::None);
    SetTool(m_settings);
    emit ToolControlsChanged();
}

}  // namespace toolpath

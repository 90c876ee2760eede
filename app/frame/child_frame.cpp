/*
 * Builds the child window of one document: a splitter with three columns (the editor, a tool-path
 * simulation view and a cutting simulation view, from the given factories or placeholders), which
 * are also added to the document's view list. The simulation columns start hidden, and the start
 * and end commands show or hide them, enabling or disabling the other simulation's menu. An event
 * filter on the whole application makes a press or focus-in inside a column that column's active
 * view. Route builds the command route from the active view, the document and the frame, with
 * OnCommand as its guard, while CommandEnabled and CommandChecked answer from both simulation
 * views' state and rules. Closing asks the document first and ends a loaded cutting simulation.
 */
#include "app/frame/child_frame.h"

#include "docview/command_ids.h"
#include "app/doc/quorel_doc.h"
#include "app/frame/child_frame_commands.h"
#include "app/frame/program_command_groups.h"
#include "app/frame/simulation_placeholders.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"

#include "docview/document_view.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_messages.h"
#include "editor/view/quorel_view.h"
#include "platform/ui/message_box.h"

#include <QFileInfo>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include <algorithm>
#include <initializer_list>

namespace quorel {
namespace {

template <class Role>
bool isStandIn(const Role* view)
{
    const auto* toolpath = dynamic_cast<const CToolpathPlaceholderView*>(view);
    const auto* cutting = dynamic_cast<const CCuttingPlaceholderView*>(view);
    return (toolpath != nullptr && toolpath->IsStandIn()) || (cutting != nullptr && cutting->IsStandIn());
}

// Every press and focus-in of the program passes here; only those inside one of the
// frame's columns change its active view.
class ColumnActivation : public QObject {
public:
    // The filter sits on the application, so it sees the events of every window; ActivateColumnOf
    // ignores widgets outside this frame's columns.
    explicit ColumnActivation(CChildFrame& frame) : m_frame(frame) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) &&
            watched->isWidgetType()) {
            m_frame.ActivateColumnOf(static_cast<QWidget*>(watched));
        }
        // Always false: the filter only watches, so the widget still gets its press or focus.
        return false;
    }

private:
    CChildFrame& m_frame;
};

}  // namespace

CChildFrame::CChildFrame(CQuorelDoc& document, CMainFrame* mainFrame, QWidget* parent,
                         const ProgramCommandGroups* commandGroups)
    : QMdiSubWindow(parent), m_document(document), m_mainFrame(mainFrame)
{
    // The frame deletes itself when closed, taking the splitter and its views with it; the
    // document's list holds QPointers to them, which then read null.
    setAttribute(Qt::WA_DeleteOnClose);
    // The caption buttons; maximised, they sit at the menu bar's corner.
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    m_splitter = new CHideSplitterWnd(this);
    m_editor = new editor::CQuorelView(document, m_splitter, commandGroups != nullptr ? &commandGroups->editorView : nullptr);
    // An empty factory set, so that without command groups both simulation columns get
    // placeholders.
    const SimulationViewFactories none;
    const SimulationViewFactories& factories = commandGroups != nullptr ? commandGroups->views : none;
    // Handed to the cutting view; calling it clears the main frame's record of the cutting frame.
    auto ended = [this] {
        if (m_mainFrame != nullptr) {
            m_mainFrame->SetCuttingFrame(nullptr, QString());
        }
    };
    QWidget* toolpath = factories.toolpath ? factories.toolpath(document, m_splitter)
                                           : makeToolpathPlaceholder(document, m_splitter);
    QWidget* cutting = factories.cutting ? factories.cutting(document, ended, m_splitter)
                                         : makeCuttingPlaceholder(document, ended, m_splitter);
    m_splitter->addWidget(m_editor);
    m_splitter->addWidget(toolpath);
    m_splitter->addWidget(cutting);
    // The roles come from dynamic_cast; a column view without one leaves the pointer null, and
    // every use below checks for that.
    m_toolpath = dynamic_cast<IToolpathFrameView*>(toolpath);
    m_cutting = dynamic_cast<ICuttingFrameView*>(cutting);
    // Each column starts with half the frame's width, at least 1 (800 px wide gives 400 each); the
    // simulation columns are hidden at once, so the editor fills the frame.
    const int half = std::max(1, width() / 2);
    m_splitter->setSizes({half, half, half});
    m_splitter->HideSimColumns();
    setWidget(m_splitter);
    // Added in column order, editor first, as the document's view list promises.
    document.AddView(m_editor);
    document.AddView(toolpath);
    document.AddView(cutting);
    setWindowTitle(DisplayName());
    connect(&document, &CQuorelDoc::titleChanged, this, [this] { setWindowTitle(DisplayName()); });
    addChildFrameCommands(m_commands, *this);
    // Made only once the columns exist, because the filter may call ActivateColumnOf on the very
    // next event.
    m_columnActivation = std::make_unique<ColumnActivation>(*this);
    // Without command groups the document and frame get only their built-in commands.
    if (commandGroups != nullptr) {
        commandGroups->document.applyTo(document.DocumentCommands(), document);
        commandGroups->frame.applyTo(m_commands, *this);
    }
}

// Falls back to the editor whenever the remembered view is gone, hidden or not a DocumentView, so
// a view is always returned.
DocumentView* CChildFrame::ActiveView() const
{
    if (m_activeView != nullptr && !m_activeView->isHidden()) {
        if (auto* view = dynamic_cast<DocumentView*>(m_activeView.data())) {
            return view;
        }
    }
    return m_editor;
}

void CChildFrame::ActivateColumnOf(QWidget* widget)
{
    // Looks for the column that is the widget or holds it; a null widget or one in no column
    // changes nothing.
    for (int column = 0; widget != nullptr && column < m_splitter->count(); ++column) {
        QWidget* view = m_splitter->widget(column);
        if (view != widget && !view->isAncestorOf(widget)) {
            continue;
        }
        // A column that is not a DocumentView, or the one already active, ends the search with
        // nothing changed.
        if (dynamic_cast<DocumentView*>(view) == nullptr || view == m_activeView) {
            return;
        }
        // In the locate mode a click in the editor asks the tool-path view for the line's
        // move: the view stays the active one, so its commands (the mode's own, to end it)
        // stay within reach.
        if (view == m_editor && m_toolpath != nullptr && m_toolpath->IsPickProgram()) {
            return;
        }
        // Compares through ActiveView, because a hidden remembered view already reads as the
        // editor: going from a hidden column to the editor notifies neither.
        DocumentView* old = ActiveView();
        m_activeView = view;
        DocumentView* now = ActiveView();
        // Only a real change sends the pair, deactivating the old view before activating the new
        // one.
        if (old != now) {
            old->OnActivateView(false);
            now->OnActivateView(true);
        }
        return;
    }
}

// The holders are added in order: the active view's commands, the document's, then the frame's.
CommandRoute CChildFrame::Route()
{
    CommandRoute route;
    if (DocumentView* view = ActiveView()) {
        route.holders.push_back(&view->ViewCommands());
    }
    route.holders.push_back(&m_document.DocumentCommands());
    route.holders.push_back(&m_commands);
    route.guarded = route.holders.size();
    // The guard holds a QPointer, so a route kept after the frame is deleted gives true without
    // touching it.
    route.guard = [frame = QPointer<CChildFrame>(this)](int id) { return frame == nullptr || frame->OnCommand(id); };
    return route;
}

CChildFrame::~CChildFrame() = default;

// The new view takes the old column's visibility, so a hidden column stays hidden; the old view is
// deleted from the event loop, and its entry in the document's list then reads null.
void CChildFrame::ReplaceColumn(int column, QWidget* view)
{
    QWidget* old = m_splitter->widget(column);
    const bool hidden = old->isHidden();
    m_splitter->replaceWidget(column, view);
    view->setHidden(hidden);
    old->deleteLater();
    m_document.AddView(view);
}

// Only a view with the tool-path role replaces column 1; any other widget is ignored.
void CChildFrame::SetSimuView(QWidget* view)
{
    if (auto* role = dynamic_cast<IToolpathFrameView*>(view)) {
        m_toolpath = role;
        ReplaceColumn(1, view);
    }
}

// Only a view with the cutting role replaces column 2; any other widget is ignored.
void CChildFrame::SetSolidCutView(QWidget* view)
{
    if (auto* role = dynamic_cast<ICuttingFrameView*>(view)) {
        m_cutting = role;
        ReplaceColumn(2, view);
    }
}

// Without a main frame, or a menu for the item, nothing changes.
void CChildFrame::SetMenuEnabled(int item, bool enabled)
{
    if (m_mainFrame == nullptr) {
        return;
    }
    if (QAction* menu = m_mainFrame->MenuBarItem(item)) {
        menu->setEnabled(enabled);
    }
}

// Shows the tool-path column, has the view load the program, and disables the cutting menu while
// this simulation is open.
void CChildFrame::OnStartSimulation()
{
    m_splitter->ShowColumn(1);
    if (m_toolpath != nullptr) {
        m_toolpath->PostLoad();
    }
    SetMenuEnabled(kCuttingMenu, false);
}

// While the tool path runs, its run flag is cleared and the user is told, but the column stays
// open: ending takes a second command once the run has stopped.
void CChildFrame::OnEndSimulation()
{
    if (m_toolpath != nullptr && m_toolpath->IsRunning()) {
        m_toolpath->SetRunFlag(false);
        platform::ui::showMessage(QString::fromUtf8(msg::kStopSimulationFirst), QMessageBox::Information);
        return;
    }
    // Hides column 1, clears the view's program and enables the cutting menu again.
    m_splitter->HideColumn(1);
    if (m_toolpath != nullptr) {
        m_toolpath->ClearProgram();
    }
    SetMenuEnabled(kCuttingMenu, true);
}

// Only one frame in the main window holds the cutting simulation: another frame's is ended once
// the user answers Yes, and any other answer cancels this start.
void CChildFrame::OnStartCutting()
{
    if (m_mainFrame == nullptr) {
        return;
    }
    QString title;
    if (QMdiSubWindow* other = m_mainFrame->GetCuttingFrame(&title); other != nullptr) {
        const QString question = QStringLiteral("此操作将关闭") + title + QStringLiteral("切削仿真窗口,你确定要继续吗?");
        if (platform::ui::showMessage(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::NoButton, this) != QMessageBox::Yes) {
            return;
        }
        if (auto* frame = dynamic_cast<CChildFrame*>(other)) {
            frame->OnEndCutting();
        }
    }
    // The load first: the view can start reading the program while its column, window and
    // GL context come up.
    if (m_cutting != nullptr) {
        m_cutting->PostLoad();
    }
    m_splitter->ShowColumn(2);
    // The editor column gets half the splitter's width, so 1000 px leaves 500 for it.
    m_splitter->SetFirstColumnWidth(m_splitter->width() / 2);
    SetMenuEnabled(kSimulationMenu, false);
    // Records this frame and its editor's path, which another frame's start then finds through
    // GetCuttingFrame.
    m_mainFrame->SetCuttingFrame(this, m_editor != nullptr ? m_editor->PathName() : QString());
}

// Without a cutting view, or while its model is busy, nothing happens and the simulation menu
// stays as it was.
void CChildFrame::OnEndCutting()
{
    if (m_cutting == nullptr || m_cutting->IsModelBusy()) {
        return;
    }
    m_splitter->HideColumn(2);
    m_cutting->EndCutting();
    SetMenuEnabled(kSimulationMenu, true);
}

void CChildFrame::OnChildActivate()
{
    // Activating a frame stops every tool-path run in all frames.
    if (CQuorelApp* app = CQuorelApp::instance(); app != nullptr) {
        app->StopAllSimulations();
    }
    // An open simulation takes its speed back into the toolbar slider, and its view becomes
    // the active view, which the slider's command then reaches.
    if (m_toolpath != nullptr && m_toolpath->IsSimulationActive()) {
        m_toolpath->ApplySpeed();
        ActivateColumnOf(dynamic_cast<QWidget*>(m_toolpath));
    }
    // Each simulation's menu is enabled only while the other simulation is not open in this frame.
    if (m_toolpath != nullptr) {
        SetMenuEnabled(kCuttingMenu, !m_toolpath->IsSimulationActive());
    }
    if (m_cutting != nullptr) {
        SetMenuEnabled(kSimulationMenu, !m_cutting->IsSimulationActive());
    }
    // Every activated frame is shown maximised.
    if (!isMaximized()) {
        showMaximized();
    }
}

// Every command first resets the simulation views' mouse modes. While cutting runs, it gives true
// for each command but StopCut and CuttingSpeed, which the route's guard passes on; otherwise it
// gives false.
bool CChildFrame::OnCommand(int id)
{
    if (m_toolpath != nullptr && m_toolpath->IsSimulationLoaded()) {
        m_toolpath->ResetMouseModes();
    }
    if (m_cutting != nullptr) {
        if (m_cutting->IsSimulationLoaded()) {
            m_cutting->ResetMouseMode();
        }
        if (m_cutting->IsCutting() && id != cmd::StopCut && id != cmd::CuttingSpeed) {
            return true;
        }
        if (m_cutting->IsSimulationActive()) {
            m_cutting->CloseQueryDialogs(id);
        }
    }
    return false;
}

// nullopt means the frame has no rule for the id. With both views present, nothing open and a real
// tool-path view, StartSimulation gives true; with the cutting simulation open it gives false.
std::optional<bool> CChildFrame::CommandEnabled(int id) const
{
    const IToolpathFrameView* tp = m_toolpath;
    const ICuttingFrameView* cv = m_cutting;
    const bool both = tp != nullptr && cv != nullptr;
    const bool tpOpen = tp != nullptr && tp->IsSimulationActive();
    const bool tpRunning = tp != nullptr && tp->IsRunning();
    const bool cvOpen = cv != nullptr && cv->IsSimulationActive();

    // The frame's own rules: starting and ending the simulations, and the commands that
    // either simulation serves.
    if (id == cmd::EndSimulation) {
        return tp != nullptr ? std::optional<bool>(tpOpen && !tpRunning) : std::nullopt;
    }
    if (id == cmd::EndCutting) {
        return cv != nullptr ? std::optional<bool>(cvOpen) : std::nullopt;
    }
    if (id == cmd::StartSimulation || id == cmd::StartCutting) {
        if (!both) {
            return std::nullopt;
        }
        // A column with a stand-in has nothing to show: it is not started.
        const bool standIn = id == cmd::StartSimulation ? isStandIn(m_toolpath) : isStandIn(m_cutting);
        return !tpOpen && !cvOpen && !standIn;
    }
    // View, zoom and tool-list commands are enabled when either simulation can serve them: the
    // tool-path rule allows them, or a cutting simulation is loaded.
    if ((id >= cmd::ViewTop && id <= cmd::ZoomWindow) || id == cmd::ToolList) {
        if (!both) {
            return std::nullopt;
        }
        return ToolpathCommandEnabled(*tp, id).value_or(false) || cv->IsSimulationLoaded();
    }
    // The views' rules, for views without command sets of their own yet.
    if (tp != nullptr) {
        if (const std::optional<bool> rule = ToolpathCommandEnabled(*tp, id)) {
            return rule;
        }
    }
    return cv != nullptr ? CuttingCommandEnabled(*cv, id) : std::nullopt;
}

std::optional<bool> CChildFrame::CommandChecked(int id) const
{
    // The same order as CommandEnabled: a tool-path answer wins over the cutting view's.
    if (m_toolpath != nullptr) {
        if (const std::optional<bool> rule = ToolpathCommandChecked(*m_toolpath, id)) {
            return rule;
        }
    }
    return m_cutting != nullptr ? CuttingCommandChecked(*m_cutting, id) : std::nullopt;
}

QString CChildFrame::DisplayName() const { return m_document.DisplayName(); }

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The tool-path run is stopped before the document asks anything, and stays stopped even when
    // the close is cancelled.
    if (m_toolpath != nullptr) {
        m_toolpath->SetRunFlag(false);
    }
    // A refused close keeps the window and its views.
    if (!m_document.OnCloseDocument()) {
        event->ignore();
        return;
    }
    // A loaded cutting simulation ends with its window: its model and lists are freed now,
    // and the main frame forgets the window.
    if (m_cutting != nullptr && m_cutting->IsSimulationActive()) {
        m_cutting->EndCutting();
    }
    QMdiSubWindow::closeEvent(event);
}

// While a cutting simulation is open, the editor keeps half the width on every resize (1200 px
// gives it 600); a frame narrower than 2 px is skipped.
void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_cutting != nullptr && m_cutting->IsSimulationActive() && width() / 2 > 0) {
        m_splitter->SetFirstColumnWidth(m_splitter->width() / 2);
    }
}

}  // namespace quorel

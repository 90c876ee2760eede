#include "app/main_frame.h"


#include "app/app_messages.h"
#include "docview/command_ids.h"
#include "app/exit_layout.h"
#include "app/find_view.h"
#include "app/program_icon.h"
#include "app/menus/menus.h"
#include "app/quorel_app.h"
#include "app/save_failure.h"
#include "app/dialogs/toolbar_settings_dlg.h"
#include "app/toolbar_icons.h"
#include "app/toolbar_style.h"
#include "controls/widgets/slider_button.h"
#include "docview/program_view_roles.h"
#include "docview/simulation_messages.h"

#include "platform/ui/message_box.h"
#include "settings/editor_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include <algorithm>

namespace quorel {
namespace {

// Menus that stop a running tool-path simulation before they open: those that begin
// with one of these commands, or whose second item is the simulator colours.
constexpr int kStoppingFirstItems[] = {cmd::MaximizeWindow, cmd::FileNew, cmd::SendFile,
                                       cmd::GoToLine,       cmd::GeneralSettings, cmd::Help};

int commandAt(const QMenu* menu, int position)
{
    const auto actions = menu->actions();
    return position < actions.size() ? commandIdOf(actions.at(position)) : 0;
}

bool menuStopsSimulation(const QMenu* menu)
{
    const int first = commandAt(menu, 0);
    return std::find(std::begin(kStoppingFirstItems), std::end(kStoppingFirstItems), first) !=
               std::end(kStoppingFirstItems) ||
           commandAt(menu, 1) == cmd::SimulatorColors;
}

// A menu text as a tip: no mnemonic, no accelerator text, no trailing dots.
QString tipText(QString text)
{
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        text.truncate(tab);
    }
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    text.remove(mnemonic);
    text.remove(QStringLiteral("..."));
    text.remove(QLatin1Char('&'));
    return text;
}

template <class View>
View* findQuietly(IQuorelDocument* document)
{
    return document != nullptr ? FindViewOfClass<View>(document->Views()) : nullptr;
}

}  // namespace

CMainFrame::CMainFrame(CQuorelApp& app) : m_app(app)
{
    setWindowTitle(QStringLiteral("Quorel"));
    // Windows without an icon of their own take the application's: the program windows,
    // whose maximised corner button would otherwise show the toolkit's logo, and dialogs.
    QApplication::setWindowIcon(programIcon());
    setWindowIcon(QApplication::windowIcon());
    m_commands = new CommandTable(this);
    m_mdiArea = new QMdiArea(this);
    // The active child frame's holders come before the frame's and the application's.
    m_commands->setRoute([this] {
        IDocumentTemplate* documents = m_app.DocumentTemplate();
        QMdiSubWindow* child = m_mdiArea != nullptr ? m_mdiArea->currentSubWindow() : nullptr;
        return documents != nullptr && child != nullptr ? documents->CommandRouteOf(child) : CommandRoute{};
    });
    setCentralWidget(m_mdiArea);

    createMenus();
    createToolbars();
    createStatusBar();
    // The groups may reach the monitor.
    createCommMonitor();
    // The registered groups add to the frame's set; the application's set ends the route.
    app.FrameCommandGroups().applyTo(m_commands->Own(), *this);
    m_commands->setTail(&app.AppCommands());
    startAutosave();
    m_printerPresent = !QPrinterInfo::availablePrinters().isEmpty();
    m_messageAfterTransfer = app.Monitor().announceEndOfTransfer;

    // Command states follow the active document and its views, as they change; the
    // caption names the active program.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, m_commands, &CommandTable::updateStates);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child != nullptr) {
            connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateCaption, Qt::UniqueConnection);
        }
        ShowActiveCaret();
        UpdateCaption();
    });
    connect(&m_commandStateTimer, &QTimer::timeout, m_commands, &CommandTable::updateStates);
    m_commandStateTimer.start(250);
    m_commands->updateStates();
}

CMainFrame::~CMainFrame()
{
    // The handlers look at the frame; none may run while its parts go away.
    m_commandStateTimer.stop();
    m_autosaveTimer.stop();
    disconnect(m_mdiArea, nullptr, nullptr, nullptr);
    delete m_commands;
    m_commands = nullptr;
    m_commMonitor.reset();
}

void CMainFrame::createMenus()
{
    MenuContext context{*menuBar(), *m_commands, m_app, *this};
    buildFileMenu(context);
    buildEditMenu(context);
    buildViewMenu(context);
    buildNcFunctionMenu(context);
    buildTransferMenu(context);
    buildSimulationMenu(context);
    buildCuttingMenu(context);
    buildSettingsMenu(context);
    buildWindowMenu(context);
    buildHelpMenu(context);

    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, m_commands, [this, menu] {
            if (menuStopsSimulation(menu)) {
                StopActiveSimulation();
            }
            m_commands->updateStates();
        });
    }
}

QAction* CMainFrame::MenuBarItem(int index) const
{
    const auto items = menuBar()->actions();
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

void CMainFrame::addToolbarWidget(QToolBar* bar, int id)
{
    if (id == cmd::SimulationSpeed || id == cmd::CuttingSpeed) {
        const bool simulation = id == cmd::SimulationSpeed;
        controls::CSliderButton*& button = simulation ? m_simSpeed : m_cutSpeed;
        if (button == nullptr) {
            // A moved slider sends its command through the route, as a click on it would.
            button = new controls::CSliderButton(
                id,
                [this](int commandId) {
                    if (m_commands != nullptr) {
                        m_commands->execute(commandId);
                    }
                },
                this);
            button->SetRange(0, simulation ? kSimulationSpeedMaximum : kCuttingSpeedMaximum);
            button->setToolTip(simulation ? QStringLiteral("模拟速度") : QStringLiteral("切削速度"));
            m_commands->adopt(id, button);
        }
        bar->addAction(button);
    } else if (id == cmd::DisplayLayer) {
        m_layerCombo = new QComboBox(bar);
        m_layerCombo->addItems({QStringLiteral("显示当前层"), QStringLiteral("显示所有层")});
        m_layerCombo->setCurrentIndex(1);
        m_layerCombo->setFixedWidth(90);
        m_layerCombo->setToolTip(QStringLiteral("显示层"));
        // A choice runs the command through the route, as a click on a button would.
        connect(m_layerCombo, &QComboBox::activated, this, [this] {
            if (m_commands != nullptr) {
                m_commands->execute(cmd::DisplayLayer);
            }
        });
        m_commands->adopt(id, bar->addWidget(m_layerCombo));
    }
}

void CMainFrame::createToolbars()
{
    const auto& table = toolbarTable();
    for (std::size_t index = 0; index < table.size(); ++index) {
        const ToolbarDefinition& toolbar = table[index];
        auto* bar = new QToolBar(QString::fromUtf8(toolbar.title), this);
        bar->setObjectName(QStringLiteral("toolbar%1").arg(toolbar.controlId));
        bar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
        for (const int id : toolbar.buttons) {
            if (id == 0) {
                bar->addSeparator();
            } else if (id == cmd::SimulationSpeed || id == cmd::CuttingSpeed || id == cmd::DisplayLayer) {
                addToolbarWidget(bar, id);
            } else {
                QAction* action = m_commands->action(id);
                if (action == nullptr) {
                    action = m_commands->add(id, QString::number(id));
                }
                if (action->icon().isNull()) {
                    action->setIcon(loadToolbarIcon(m_app.AppFolder(), id));
                }
                action->setIconText(toolbarButtonText(action->text()));
                action->setToolTip(tipText(action->text()));
                action->setStatusTip(action->toolTip());
                bar->addAction(action);
            }
        }
        // Three rows under the menu bar, so every button shows on a usual screen.
        if (index == 2 || index == 5) {
            addToolBarBreak(Qt::TopToolBarArea);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolbars[index] = bar;
    }
    // The saved toolbar look: large icons and text labels, as the toolbar dialog sets them.
    applyLargeIcons(m_toolbars, m_app.General().largeIcons);
    for (QToolBar* bar : m_toolbars) {
        applyTextLabels(bar, m_app.General().textToolbar);
    }
}

void CMainFrame::OnToolbarSettings()
{
    ToolbarDialogHost host;
    host.toolbars = m_toolbars;
    host.showToolbar = [this](int index, bool show) { OnShowToolbar(index, show ? 1 : 0); };
    host.configFolder = m_app.ConfigFolder();
    host.largeIcons = &m_app.General().largeIcons;
    CToolbarSettingsDlg dialog(std::move(host), this);
    dialog.exec();
}

QToolBar* CMainFrame::Toolbar(int index) const
{
    return index >= 0 && index < kToolbarCount ? m_toolbars[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new QLabel(i == 0 ? QString() : QStringLiteral(" "), bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        m_panes[static_cast<std::size_t>(i)] = pane;
    }
    // The progress bar lies over pane 2, hidden until an operation shows it.
    m_progress = new QProgressBar(m_panes[2]);
    m_progress->setObjectName(QStringLiteral("statusProgress"));
    m_progress->setTextVisible(false);
    m_progress->hide();
    auto* layout = new QHBoxLayout(m_panes[2]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_progress);
    setPaneWidths(kPaneFractionsAtCreation);
}

void CMainFrame::setPaneWidths(const std::array<double, 4>& fractions)
{
    const int w = width();
    QStatusBar* bar = statusBar();
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        m_paneWidths[i] = static_cast<int>(fractions[i] * w);
        bar->removeWidget(m_panes[i]);
    }
    // Every pane stretches; the widths share the bar between them.
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        bar->addWidget(m_panes[i], std::max(1, m_paneWidths[i]));
        m_panes[i]->show();
    }
}

QLabel* CMainFrame::Pane(int index) const
{
    return index >= 0 && index < kPaneCount ? m_panes[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::startAutosave()
{
    connect(&m_autosaveTimer, &QTimer::timeout, this, &CMainFrame::OnAutosaveTimer);
    const settings::EditorSettings& editor = m_app.Editor();
    if (editor.autoSave) {
        m_autosaveTimer.start(settings::autoSaveTimerInterval(editor.autoSaveIntervalMinutes));
    }
}

void CMainFrame::createCommMonitor()
{
    if (!m_app.CommMonitorFactoryFn()) {
        return;
    }
    QWidget* parent = m_app.General().childWindowForMonitor ? this : nullptr;
    m_commMonitor = m_app.CommMonitorFactoryFn()(parent, *this);
    if (m_commMonitor != nullptr && m_commMonitor->Window() != nullptr) {
        m_commMonitor->Window()->hide();
    }
}

bool CMainFrame::IsTransferRunning() const
{
    return m_app.RunningTransferCount() > 0;
}

void CMainFrame::UpdateMachineSlots(int row, bool removed)
{
    if (!removed || row < 0) {
        m_slots.UpdateMachineSlots(row, removed);
        return;
    }
    if (m_commMonitor != nullptr) {
        m_commMonitor->OnMachineRemoved(row);
    }
    m_slots.UpdateMachineSlots(row, true);
    for (int moved = row; moved < m_slots.SlotCount(); ++moved) {
        if (const auto transfer = m_slots.At(moved)) {
            transfer->UpdatePosOnMonitorPanel(-1);
        }
    }
}

bool CMainFrame::AlwaysShowDetails() const { return m_app.Monitor().alwaysShowDetailWindow; }

void CMainFrame::SetCuttingFrame(QMdiSubWindow* frame, const QString& title)
{
    m_cuttingFrame = frame;
    m_cuttingFrameTitle = frame != nullptr ? title : QString();
}

QMdiSubWindow* CMainFrame::GetCuttingFrame(QString* title) const
{
    if (title != nullptr) {
        *title = m_cuttingFrameTitle;
    }
    return m_cuttingFrame.data();
}

IQuorelDocument* CMainFrame::ActiveDocument() const
{
    IDocumentTemplate* documents = m_app.DocumentTemplate();
    QMdiSubWindow* frame = m_mdiArea->currentSubWindow();
    return documents != nullptr && frame != nullptr ? documents->DocumentOfFrame(frame) : nullptr;
}

void CMainFrame::StopActiveSimulation()
{
    if (IQuorelDocument* document = ActiveDocument()) {
        if (auto* simulation = FindViewOfClassIn<IToolpathRunControl>(document->Views())) {
            simulation->SetRunFlag(false);
        }
    }
}

void CMainFrame::UpdateCaption()
{
    // One form: the program's window names it (see CChildFrame::DisplayName).
    const QMdiSubWindow* child = m_mdiArea->currentSubWindow();
    setWindowTitle(child == nullptr ? QStringLiteral("Quorel")
                                    : QStringLiteral("Quorel - [%1]").arg(child->windowTitle()));
}

void CMainFrame::OnShowToolbar(int index, int show)
{
    if (QToolBar* bar = Toolbar(index)) {
        bar->setVisible(show != 0);
    }
}

void CMainFrame::OnOpenByName(const QString& path) { m_app.OpenDocumentByName(path); }

void CMainFrame::OnSetPaneText(int pane, const QString& text)
{
    if (QLabel* label = Pane(pane)) {
        label->setText(text);
        label->repaint();
    }
}

void CMainFrame::OnAutosaveTimer()
{
    if (!m_app.Editor().autoSave) {
        return;
    }
    IQuorelDocument* document = ActiveDocument();
    if (document == nullptr || FindViewOfClassIn<IProgramEditorView>(document->Views()) == nullptr) {
        return;
    }
    if (m_app.Editor().promptToSave &&
        platform::ui::showMessage(QString::fromUtf8(msg::kConfirmAutosave), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
        return;
    }
    m_app.SaveAll();
}

void CMainFrame::OnCloseAllDocuments()
{
    StopActiveSimulation();
    if (IDocumentTemplate* documents = m_app.DocumentTemplate()) {
        documents->CloseAllDocuments();
    }
}

void CMainFrame::OnShowCommMonitor()
{
    StopActiveSimulation();
    if (m_commMonitor == nullptr || m_commMonitor->Window() == nullptr) {
        return;
    }
    QWidget* window = m_commMonitor->Window();
    window->show();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

bool CMainFrame::QueryClose()
{
    // A cut draws into this window until it ends: the user is told to stop it first.
    if (IsBusy()) {
        platform::ui::showMessage(QString::fromUtf8(msg::kStopCutFirst), QMessageBox::Information);
        return false;
    }
    StopActiveSimulation();
    if (m_slots.AnyInUse()) {
        if (platform::ui::showMessage(QString::fromUtf8(msg::kConfirmStopTransfers), QMessageBox::Question,
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
            return false;
        }
        // Silenced first, so the monitor shows nothing of them from now on, then stopped:
        // the machines see the transfers end now, not when the program's last window goes.
        for (const auto& transfer : m_slots.Running()) {
            transfer->TerminateComm();
            transfer->StopSendOrReceive();
        }
    }
    if (m_app.General().confirmWhenExit &&
        platform::ui::showMessage(QString::fromUtf8(msg::kConfirmExit), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
        return false;
    }
    m_app.SetCurrentDirToAppFolder();
    if (m_commMonitor != nullptr) {
        const auto folder = m_app.ConfigFolder();
        ShowSaveFailure(folder / "CommMonitor.ini", saveCommMonitorLayout(folder, *m_commMonitor));
        ShowSaveFailure(folder / "CommConfig.ini", saveMachineRowIndexes(folder, m_commMonitor->MachineRows()));
    }
    // The documents closing now do not each ask before they close; an edited one still
    // asks whether to save, and its Cancel keeps the program running.
    const bool confirmClose = m_app.General().confirmWhenCloseDoc;
    m_app.General().confirmWhenCloseDoc = false;
    if (IDocumentTemplate* documents = m_app.DocumentTemplate(); documents != nullptr && !documents->CloseAllDocuments()) {
        m_app.General().confirmWhenCloseDoc = confirmClose;
        return false;
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with this window. The monitor, a window of its own unless the
    // settings make it this one's child, would keep the program running (it only hides
    // when asked to close) and come up again when a stopped transfer reports its end: it
    // goes now, and the ends that still come show nothing.
    m_closed = true;
    m_commMonitor.reset();
}

bool CMainFrame::ShowActiveCaret()
{
    // The pane shows no program's caret but the active one's: a program without an editor,
    // or without lines, leaves it empty.
    m_panes[1]->clear();
    auto* editor = findQuietly<IProgramEditorView>(ActiveDocument());
    if (editor == nullptr) {
        return false;
    }
    editor->ShowCaretPosition();
    return true;
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (ShowActiveCaret()) {
        setPaneWidths(kPaneFractionsAfterResize);
    }
}

bool CMainFrame::event(QEvent* event)
{
    // Menu and toolbar prompts go to pane 0, not over the whole bar.
    if (event->type() == QEvent::StatusTip) {
        m_panes[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

}  // namespace quorel

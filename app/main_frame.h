#pragma once

// The program's one top-level window: the MDI area for the child frames, the menu bar,
// the eight toolbars, the four-pane status bar with its progress bar, the autosave
// timer, the communication monitor and the per-machine transfer slots; it guards exit.

#include "app/command_table.h"
#include "docview/comm_monitor.h"
#include "docview/frame_services.h"
#include "app/document_template.h"
#include "app/toolbar_table.h"
#include "app/transfer_slots.h"

#include "simulate/unit_circle_table.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QToolBar;

namespace quorel {

class CQuorelApp;

// The status bar's pane widths as fractions of the frame's client width.
inline constexpr std::array<double, 4> kPaneFractionsAtCreation{0.25, 3 * 0.0625, 5 * 0.0625, 0.25};
inline constexpr std::array<double, 4> kPaneFractionsAfterResize{0.2, 0.3, 0.4, 0.1};

class CMainFrame : public QMainWindow, public IFrameServices, private ICommMonitorHost {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 4;
    static constexpr int kSimulationSpeedMaximum = 40000;
    static constexpr int kCuttingSpeedMaximum = 1000;

    explicit CMainFrame(CQuorelApp& app);
    ~CMainFrame() override;

    CommandTable& Commands() { return *m_commands; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* Toolbar(int index) const;
    QLabel* Pane(int index) const;
    // The pane widths last set, in pixels.
    const std::array<int, kPaneCount>& PaneWidths() const { return m_paneWidths; }
    // The unit circle the interpreter and the tool-path drawing read for arcs.
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_unitCircle; }
    QProgressBar* StatusProgress() const { return m_progress; }
    controls::CSliderButton* SimulationSpeedSlider() const override { return m_simSpeed; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return m_cutSpeed; }
    QComboBox* DisplayLayerCombo() const override { return m_layerCombo; }
    // Top-level menu n of the menu bar (5 the tool-path simulation, 6 the cutting one).
    QAction* MenuBarItem(int index) const;
    QTimer& AutosaveTimer() { return m_autosaveTimer; }

    ICommMonitor* GetCommMonitor() const { return m_commMonitor.get(); }
    bool IsTransferRunning() const override;
    TransferSlots& Slots() { return m_slots; }
    // A new machine row (removed false) or a deleted one: the slots follow the monitor's
    // list; a deletion also tells the monitor, and the transfers below move up one row.
    void UpdateMachineSlots(int row, bool removed) override;
    bool MessageAfterTransfer() const { return m_messageAfterTransfer; }

    // Set by the cutting worker for the length of a cut; blocks exit meanwhile.
    void SetBusy(bool busy) override { m_busy.store(busy); }
    bool IsBusy() const override { return m_busy.load(); }
    void SetCuttingFrame(QMdiSubWindow* frame, const QString& title);
    QMdiSubWindow* GetCuttingFrame(QString* title) const;

    bool PrinterPresent() const { return m_printerPresent; }

    IQuorelDocument* ActiveDocument() const;
    // Asks a running tool-path simulation of the active document to stop.
    void StopActiveSimulation();

    // The exit protocol; true when the program may close.
    bool QueryClose();
    // The window closed for good: the program is ending, and its monitor has gone with it.
    bool hasClosed() const { return m_closed; }

public slots:
    // Show (show != 0) or hide toolbar index 0..7; other indexes do nothing.
    void OnShowToolbar(int index, int show);
    // The "工具栏" dialog (command 32770).
    void OnToolbarSettings();
    // Opens a received program by its path.
    void OnOpenByName(const QString& path);
    // Text of status pane 0..3; other indexes do nothing.
    void OnSetPaneText(int pane, const QString& text) override;
    // The autosave tick.
    void OnAutosaveTimer();
    void OnCloseAllDocuments();
    void OnShowCommMonitor();
    // The caption: "Quorel - <active program>", or "Quorel" with none.
    void UpdateCaption();
    // The caret pane shows the active program's caret (empty without one); false when no
    // active program has an editor.
    bool ShowActiveCaret();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createMenus();
    void createToolbars();
    void createStatusBar();
    void startAutosave();
    void createCommMonitor();
    // ICommMonitorHost
    std::shared_ptr<ITransfer> TransferAt(int row) const override { return m_slots.At(row); }
    bool AlwaysShowDetails() const override;
    void setPaneWidths(const std::array<double, 4>& fractions);
    void addToolbarWidget(QToolBar* bar, int id);

    CQuorelApp& m_app;
    CommandTable* m_commands = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    std::array<QToolBar*, kToolbarCount> m_toolbars{};
    std::array<QLabel*, kPaneCount> m_panes{};
    std::array<int, kPaneCount> m_paneWidths{};
    const simulate::UnitCircleTable m_unitCircle = simulate::BuildUnitCircleTable();
    QProgressBar* m_progress = nullptr;
    controls::CSliderButton* m_simSpeed = nullptr;
    controls::CSliderButton* m_cutSpeed = nullptr;
    QComboBox* m_layerCombo = nullptr;
    QTimer m_autosaveTimer;
    QTimer m_commandStateTimer;
    std::unique_ptr<ICommMonitor> m_commMonitor;
    TransferSlots m_slots;
    bool m_messageAfterTransfer = true;
    std::atomic<bool> m_busy{false};
    QPointer<QMdiSubWindow> m_cuttingFrame;
    QString m_cuttingFrameTitle;
    bool m_printerPresent = false;
    bool m_closed = false;
};

}  // namespace quorel

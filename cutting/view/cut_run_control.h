#pragma once

// The cutting view's cut runs: 开始 starts the cut on a worker from where the model
// stands, 停止 stops it within one chunk, the slider sets its refresh interval; the status
// bar names the program being cut and shows the progress through it, and a run that ends
// with the whole list cut says "切削完成". It owns the running cut and the cutting flag (set
// by the model's own start event too, for a cut run elsewhere).
//
// Thread ownership: UI thread only; the run's worker hands its reports and its end to the
// UI thread behind a guard on the view's widget.

#include "cutting/view/cut_model_host.h"
#include "cutting/view/cut_view_settings.h"

#include "platform/progress.h"
#include "zmap/program_entry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace controls {
class COpenGLViewport;
}
namespace zmap {
struct CutSettings;
}

namespace cutting {

class CutPrompt;
class CutRun;
struct SolidCutViewServices;

// What the cut runs read and set on the view beyond the model.
class ICutRunHost : public ICutModelHost {
public:
    virtual const std::vector<zmap::ProgramEntry>& Programs() const = 0;
    // The item count of entry index and its path; 0 (path untouched) for no such entry.
    virtual int GetProgramInfo(int index, QString* path) const = 0;
    virtual CutViewSettings& Settings() = 0;
    virtual bool HasCutResult() const = 0;
    virtual void SetShowAllowance(bool show) = 0;
    virtual bool IsSimulationActive() const = 0;
    // The status bar's progress, kept shown when done in space-saving mode; null for none.
    virtual std::unique_ptr<platform::IProgress> MakeStatusProgress() const = 0;

protected:
    ~ICutRunHost() = default;
};

class CutRunControl {
public:
    CutRunControl(ICutRunHost& host, QWidget& widget, controls::COpenGLViewport& viewport, CutPrompt& prompt,
                  const SolidCutViewServices& services);
    ~CutRunControl();
    CutRunControl(const CutRunControl&) = delete;
    CutRunControl& operator=(const CutRunControl&) = delete;

    // 开始: cuts the list on the worker from where the model stands.
    void OnStartCut();
    // 停止: the running cut stops within one chunk; the next start goes on from there.
    void OnStopCut();
    // 切削速度: the slider's position becomes the refresh interval, of a running cut too.
    void OnCuttingSpeed();
    // The settings a fresh cut is prepared with: the list, the document's tools, the
    // slider's refresh interval, the tolerances, the bands.
    zmap::CutSettings CurrentCutSettings() const;
    // Every program of the list is cut to its end.
    bool IsCutComplete() const;
    // A cut is running, this view's or one run elsewhere on the model.
    bool IsCutting() const { return m_cutting; }
    void SetCutting(bool cutting) { m_cutting = cutting; }
    // This view's worker is running a cut.
    bool IsRunning() const { return m_run != nullptr; }
    // A running cut stopped and joined, and finished now (tellFrame: the frame's status
    // and busy mark too).
    void StopRun(bool tellFrame);

private:
    // The worker ended (run: its number): joined, the status bar cleared, the frame no
    // longer busy, "切削完成" when the list is done. Nothing for an earlier run.
    void FinishRun(std::uint64_t run, bool prepared);
    // Pane 3 names the program index being cut by run.
    void ShowCutPane(std::uint64_t run, int index);

    ICutRunHost& m_host;
    QWidget& m_widget;
    controls::COpenGLViewport& m_viewport;
    CutPrompt& m_prompt;
    const SolidCutViewServices& m_services;
    // The running cut (null between cuts) and the number of the last one started.
    std::unique_ptr<CutRun> m_run;
    std::uint64_t m_runNumber = 0;
    bool m_cutting = false;
};

}  // namespace cutting

#pragma once

// One start of the cut on the cutting view's worker thread: a fresh cut is prepared first
// (the grid over all programs, the first tool), then the model cuts from where it stands
// until the list is done or the run is stopped. The worker's last act is ended, which
// the view uses to hand the end to its UI thread.
//
// Thread ownership: made, stopped and destroyed on the UI thread; the body runs on the
// worker (a std::jthread, the last member, so it is joined before anything it uses goes).
// The model's events go to its display from the worker; the progress reports go to the
// watcher from the worker; questions go through the prompt, whose RequestStop answers a
// pending one, so Stop never waits on a question.

#include "cutting/view/cut_prompt.h"

#include "platform/progress.h"
#include "zmap/cutting_model.h"

#include <functional>
#include <memory>
#include <thread>

namespace cutting {

class CutRun {
public:
    // prepare: nothing was cut yet, so PrepareCut (settings) comes first. ended (prepared)
    // runs on the worker when it is done: prepared is false when PrepareCut refused.
    CutRun(zmap::CCuttingModel& model, zmap::CutSettings settings, bool prepare,
           std::unique_ptr<platform::IProgress> watcher, CutPrompt& prompt, std::function<void(bool prepared)> ended);
    // Stops and joins.
    ~CutRun();
    CutRun(const CutRun&) = delete;
    CutRun& operator=(const CutRun&) = delete;

    // The model stops within one chunk, a pending question is answered with its cancel
    // choice; then waits for the worker.
    void Stop();
    // Waits for the worker (which has ended or is ending).
    void Join();
    // The progress the worker reports to (null for none).
    platform::IProgress* Watcher() const { return m_watcher.get(); }

private:
    zmap::CutSettings m_settings;
    std::unique_ptr<platform::IProgress> m_watcher;
    platform::StoppableProgress m_progress;
    CutPrompt& m_prompt;
    std::jthread m_worker;
};

}  // namespace cutting

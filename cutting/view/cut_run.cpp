/*
 * Runs one cut on a std::jthread: the constructor starts the worker, which prepares only when
 * asked, cuts through the stoppable progress and reports whether preparation succeeded. Stop asks
 * both the progress and the prompt to stop before joining, and the destructor stops only a worker
 * that is still joinable.
 */
#include "cutting/view/cut_run.h"

#include <utility>

namespace cutting {

CutRun::CutRun(zmap::CCuttingModel& model, zmap::CutSettings settings, bool prepare,
               std::unique_ptr<platform::IProgress> watcher, CutPrompt& prompt, std::function<void(bool)> ended)
    : m_settings(std::move(settings)), m_watcher(std::move(watcher)), m_progress(m_watcher.get()), m_prompt(prompt)
{
    m_worker = std::jthread([this, &model, prepare, ended = std::move(ended)] {
        // A continued run skips PrepareCut and counts as prepared, so ended(true) follows its cut.
        const bool prepared = !prepare || model.PrepareCut(m_settings);
        if (prepared) {
            model.Cut(m_progress);
        }
        if (ended) {
            ended(prepared);
        }
    });
}

CutRun::~CutRun()
{
    // A worker already joined leaves the prompt as it is (the view renews it).
    if (m_worker.joinable()) {
        Stop();
    }
}

void CutRun::Stop()
{
    m_progress.RequestStop();
    m_prompt.RequestStop();
    Join();
}

void CutRun::Join()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

}  // namespace cutting

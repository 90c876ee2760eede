#include "toolpath/ui/view_worker.h"

#include "platform/ui/queued_call.h"

#include <QPointer>

#include <chrono>

namespace toolpath {
namespace {

// How often a stop wakes a worker that has not ended yet.
constexpr std::chrono::milliseconds kWakeInterval{1};

}  // namespace

ViewWorker::~ViewWorker() { Stop(); }

bool ViewWorker::Start(std::function<void()> work, std::function<void()> ended)
{
    if (m_running.load()) {
        return false;
    }
    m_running.store(true);
    m_keepRunning.store(true);
    m_workDone.store(false);
    m_ended = std::move(ended);
    m_thread = std::jthread([this, work = std::move(work)] {
        work();
        m_workDone.store(true);
        platform::ui::queueCall(&m_owner, [owner = QPointer<QObject>(&m_owner), this] {
            if (owner != nullptr) {
                Finish();
            }
        });
    });
    return true;
}

void ViewWorker::Stop(const std::function<void()>& wake)
{
    m_keepRunning.store(false);
    if (!m_thread.joinable()) {
        return;
    }
    // A worker may ask for something again after one wake (a frame after the last one),
    // so the wake repeats until the work has returned.
    while (!m_workDone.load()) {
        if (wake) {
            wake();
        }
        std::this_thread::sleep_for(kWakeInterval);
    }
    m_thread.join();
    m_ended = {};
    m_running.store(false);
}

void ViewWorker::Finish()
{
    // A stop may have joined the worker already, or a newer one may not be done yet.
    if (!m_thread.joinable() || !m_workDone.load()) {
        return;
    }
    m_thread.join();
    m_running.store(false);
    if (auto ended = std::move(m_ended)) {
        m_ended = {};
        ended();
    }
}

}  // namespace toolpath

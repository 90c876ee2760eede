#pragma once

// The one worker of a tool-path view at a time (a run, a check), owned by the view: it is
// started here, polls the keep-running flag, and is joined here before the view frees
// anything it reads. The running flag is set before the thread starts and cleared only
// after the join, so "running" never shows a thread that is already gone or not yet
// joined. The end of the work is handled on the owner's thread (queued, and dropped when
// the owner is gone).

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace toolpath {

class ViewWorker {
public:
    explicit ViewWorker(QObject& owner) : m_owner(owner) {}
    // Stops and joins a worker still running (the owner should have woken it first).
    ~ViewWorker();
    ViewWorker(const ViewWorker&) = delete;
    ViewWorker& operator=(const ViewWorker&) = delete;

    // Owner's thread: runs work on a new thread with the keep-running flag set; ended runs
    // on the owner's thread after the join. False, with nothing started, while a worker
    // runs.
    bool Start(std::function<void()> work, std::function<void()> ended = {});
    // Owner's thread: clears the keep-running flag and joins the worker, calling wake
    // until it has ended (it may be waiting for something only wake ends: a frame). ended
    // does not run.
    void Stop(const std::function<void()>& wake = {});

    bool IsRunning() const { return m_running.load(); }
    bool KeepRunning() const { return m_keepRunning.load(); }
    void SetKeepRunning(bool keep) { m_keepRunning.store(keep); }
    // The flag itself, for the work's progress (KeepRunningProgress); it outlives the work.
    const std::atomic<bool>& KeepRunningFlag() const { return m_keepRunning; }

private:
    void Finish();

    QObject& m_owner;
    std::jthread m_thread;
    std::function<void()> m_ended;
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_workDone{false};
};

}  // namespace toolpath

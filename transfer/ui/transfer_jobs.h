#pragma once

// The transfer jobs of the main frame, for as long as it lives. A job's end reaches the
// UI thread as a posted call; the owner then joins the job's worker and hands the job and
// its outcome to the command that started it. Going away, the owner stops every job still
// running and joins it; no end is handed over after that.
//
// Threads: every member on the UI thread.

#include "transfer/ui/transfer_job.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace transfer::ui {

class TransferJobs {
public:
    using Ended = std::function<void(const std::shared_ptr<TransferJob>& job, TransferOutcome outcome)>;

    TransferJobs();
    ~TransferJobs();
    TransferJobs(const TransferJobs&) = delete;
    TransferJobs& operator=(const TransferJobs&) = delete;

    // A job not started yet: the command puts it in its slot first.
    std::shared_ptr<TransferJob> Add(TransferOrder order, std::unique_ptr<transfer::ITransferMonitor> monitor);
    // Starts the job's worker; ended runs on the UI thread after the worker ended.
    void Start(const std::shared_ptr<TransferJob>& job, Ended ended);
    // Jobs added and not yet ended.
    std::size_t Count() const { return m_jobs.size(); }

private:
    void finish(const std::shared_ptr<TransferJob>& job, TransferOutcome outcome, const Ended& ended);

    // The posted ends go to this object, so that those still queued when the owner goes
    // are dropped with it.
    std::unique_ptr<QObject> m_context;
    std::vector<std::shared_ptr<TransferJob>> m_jobs;
};

}  // namespace transfer::ui

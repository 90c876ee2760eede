#include "transfer/ui/transfer_jobs.h"

#include "platform/ui/queued_call.h"

#include <algorithm>

namespace transfer::ui {

TransferJobs::TransferJobs() : m_context(std::make_unique<QObject>()) {}

TransferJobs::~TransferJobs()
{
    for (const auto& job : m_jobs) {
        job->StopAndJoin();
    }
    // Ends posted meanwhile go with the context, unhandled.
    m_context.reset();
}

std::shared_ptr<TransferJob> TransferJobs::Add(TransferOrder order, std::unique_ptr<transfer::ITransferMonitor> monitor)
{
    auto job = std::make_shared<TransferJob>(std::move(order), std::move(monitor));
    m_jobs.push_back(job);
    return job;
}

void TransferJobs::Start(const std::shared_ptr<TransferJob>& job, Ended ended)
{
    QObject* context = m_context.get();
    // The worker holds no reference to the job: the owner keeps it until its end is handled.
    TransferJob* raw = job.get();
    raw->Start([this, context, raw, ended = std::move(ended)](TransferOutcome outcome) mutable {
        platform::ui::queueCall(context, [this, raw, ended = std::move(ended), outcome = std::move(outcome)]() mutable {
            const auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [raw](const auto& j) { return j.get() == raw; });
            if (it != m_jobs.end()) {
                finish(*it, std::move(outcome), ended);
            }
        });
    });
}

void TransferJobs::finish(const std::shared_ptr<TransferJob>& job, TransferOutcome outcome, const Ended& ended)
{
    const std::shared_ptr<TransferJob> kept = job;
    std::erase(m_jobs, kept);
    // The worker's last step was to post this call.
    kept->Join();
    if (ended) {
        ended(kept, std::move(outcome));
    }
}

}  // namespace transfer::ui

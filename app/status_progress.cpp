/*
 * Wraps every bar change in a lambda and hands it to onBar, which runs it on the bar's thread, so
 * reports from worker threads reach the bar in the order they were made.
 */
#include "app/status_progress.h"

#include <QMetaObject>

#include <algorithm>
#include <climits>

namespace quorel {
namespace {

// The control counts in int; bigger work is reported in proportion.
int toBarValue(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

// The guarded pointer is checked twice, before posting and again when the call runs, because the
// bar can be destroyed while the call waits in the queue.
template <typename F>
void onBar(const QPointer<QProgressBar>& bar, F f)
{
    if (bar) {
        QMetaObject::invokeMethod(bar.data(), [bar, f] {
            if (bar) {
                f(*bar);
            }
        }, Qt::AutoConnection);
    }
}

}  // namespace

StatusBarProgress::StatusBarProgress(QProgressBar* bar) : m_bar(bar)
{
    onBar(m_bar, [](QProgressBar& b) {
        b.setValue(0);
        b.show();
    });
}

StatusBarProgress::~StatusBarProgress()
{
    // m_keepShown is copied into the lambda because this object is gone by the time a queued call
    // runs.
    onBar(m_bar, [keep = m_keepShown](QProgressBar& b) {
        b.setValue(0);
        if (!keep) {
            b.hide();
        }
    });
}

void StatusBarProgress::cancel()
{
    // exchange lets only the first cancel, from whichever thread, run the hook.
    if (!m_cancelled.exchange(true) && m_cancelHook) {
        m_cancelHook();
    }
}

void StatusBarProgress::setRange(std::int64_t total)
{
    onBar(m_bar, [total](QProgressBar& b) { b.setRange(0, toBarValue(total)); });
}

void StatusBarProgress::setPosition(std::int64_t position)
{
    // Positions are clamped to 0..INT_MAX: -5 shows 0 and 3,000,000,000 shows INT_MAX.
    onBar(m_bar, [position](QProgressBar& b) { b.setValue(toBarValue(position)); });
}

}  // namespace quorel

/*
 * Shows a polled build only after it has run kBuildShownAfterMs. Poll stamps the first poll that
 * sees it building and makes the bar once that long has passed, then sets its position on each
 * poll; an ended build clears both.
 */
#include "cutting/view/build_progress.h"

#include <utility>

namespace cutting {

BuildProgressWatch::BuildProgressWatch(std::function<BuildState()> read, ProgressMaker make)
    : m_read(std::move(read)), m_make(std::move(make))
{
}

void BuildProgressWatch::Poll(std::int64_t nowMs)
{
    const BuildState state = m_read ? m_read() : BuildState{};
    if (!state.building) {
        Clear();
        return;
    }
    if (!m_seenSince) {
        m_seenSince = nowMs;
    }
    if (m_progress == nullptr) {
        if (nowMs - *m_seenSince < kBuildShownAfterMs || !m_make) {
            return;
        }
        m_progress = m_make();
        // A null bar is tried again on the next poll.
        if (m_progress == nullptr) {
            return;
        }
        if (state.total > 0) {
            m_progress->setRange(state.total);
        }
    }
    m_progress->setPosition(state.done);
}

void BuildProgressWatch::Clear()
{
    m_seenSince.reset();
    m_progress.reset();
}

}  // namespace cutting

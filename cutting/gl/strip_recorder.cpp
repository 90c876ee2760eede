/*
 * Records emitter calls for checking. Each call notes its thread, begin and end open and close
 * strips and count unbalanced calls as misuses, and each vertex is stored with the normal and
 * colour current when it arrived.
 */
#include "cutting/gl/strip_recorder.h"

#include <algorithm>

namespace cuttinggl {

void StripRecorder::noteThread()
{
    const std::thread::id self = std::this_thread::get_id();
    // The last entry is checked first, so a run of calls from one thread skips the linear search.
    if (m_threads.empty() || m_threads.back() != self) {
        if (std::find(m_threads.begin(), m_threads.end(), self) == m_threads.end()) {
            m_threads.push_back(self);
        }
    }
}

void StripRecorder::beginStrip()
{
    noteThread();
    // A begin inside an open strip counts one misuse but still starts a new strip.
    m_misuses += m_open ? 1 : 0;
    m_open = true;
    m_strips.emplace_back();
}

void StripRecorder::endStrip()
{
    noteThread();
    m_misuses += m_open ? 0 : 1;
    m_open = false;
}

void StripRecorder::normal(float x, float y, float z)
{
    noteThread();
    m_normal = {x, y, z};
}

void StripRecorder::colour(const Rgb& rgb)
{
    noteThread();
    m_colour = rgb;
}

void StripRecorder::vertex(float x, float y, float z)
{
    noteThread();
    if (!m_open) {
        ++m_misuses;
        return;
    }
    m_strips.back().vertices.push_back({{x, y, z}, m_normal, m_colour});
}

void StripRecorder::callList(unsigned list)
{
    noteThread();
    m_listCalls.push_back({list, m_strips.size()});
}

void StripRecorder::clear()
{
    m_strips.clear();
    m_listCalls.clear();
    m_threads.clear();
    m_open = false;
    m_misuses = 0;
}

}  // namespace cuttinggl

/*
 * Keeps one display list per culling block from frame to frame. Each frame runs BeginFrame, which
 * keeps the lists only when the key, the block count and the stale flag allow it, then Draw for
 * each visible block, which compiles a list on first use, then EndFrame, which deletes the lists
 * of blocks not drawn; every call needs the context current.
 */
#include "cutting/gl/block_list_cache.h"

#include "cutting/gl/gl_strip_emitter.h"

#include <GL/gl.h>

#include <algorithm>

namespace cuttinggl {

void CBlockListCache::BeginFrame(const BlockListKey& key, int blockCount)
{
    const auto count = static_cast<std::size_t>(std::max(blockCount, 0));
    if (m_stale || key != m_key || m_lists.size() != count) {
        Release();
        m_key = key;
        m_lists.assign(count, 0);
        m_stale = false;
    }
    // The drawn marks restart every frame even when the lists stay, so EndFrame frees only the
    // blocks this frame missed.
    m_drawn.assign(count, 0);
    m_compiled = 0;
}

void CBlockListCache::Draw(IStripEmitter& out, int block, const std::function<void(IStripEmitter&)>& build)
{
    const auto at = static_cast<std::size_t>(block);
    if (at >= m_lists.size()) {
        build(out);
        return;
    }
    m_drawn[at] = 1;
    unsigned& list = m_lists[at];
    if (list == 0) {
        list = glGenLists(1);
        // Without a GL list name the block is drawn directly; its slot stays 0, so the next frame
        // tries again.
        if (list == 0) {
            build(out);
            return;
        }
        glNewList(list, GL_COMPILE);
        GlStripEmitter gl;  // a fresh one: the list must set its own first normal and colour
        build(gl);
        glEndList();
        ++m_compiled;
    }
    out.callList(list);
}

void CBlockListCache::EndFrame()
{
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i] != 0 && m_drawn[i] == 0) {
            glDeleteLists(m_lists[i], 1);
            m_lists[i] = 0;
        }
    }
}

void CBlockListCache::Release()
{
    for (unsigned& list : m_lists) {
        if (list != 0) {
            glDeleteLists(list, 1);
            list = 0;
        }
    }
    m_lists.clear();
    m_drawn.clear();
    m_stale = true;
}

int CBlockListCache::ListCount() const
{
    return static_cast<int>(std::count_if(m_lists.begin(), m_lists.end(), [](unsigned l) { return l != 0; }));
}

}  // namespace cuttinggl

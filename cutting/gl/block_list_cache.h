#pragma once

// Display lists of culling blocks' drawings kept from frame to frame: a frame at rest calls
// each visible block's list instead of building its geometry again. The lists show what the
// key named when they were made; a frame with another key drops them all. A block that left
// the window gives its list up at the frame's end, so only the last frame's blocks are kept.
//
// Thread ownership: the UI thread, context current (paintGL, or Release).

#include "cutting/gl/strip_emitter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cuttinggl {

// Everything a kept block drawing depends on besides the blocks' own grid.
struct BlockListKey {
    std::uint64_t blocksVersion = 0;
    int step = 0;
    const void* otherRows = nullptr;  // rows the drawing reads besides the grid's heights
    std::vector<float> values;        // anything else the drawing reads, by value

    bool operator==(const BlockListKey&) const = default;
};

class CBlockListCache {
public:
    CBlockListCache() = default;
    CBlockListCache(const CBlockListCache&) = delete;
    CBlockListCache& operator=(const CBlockListCache&) = delete;

    // Starts a frame over blockCount blocks: the lists stay when the key is the last frame's
    // and nothing called Invalidate since, else they go.
    void BeginFrame(const BlockListKey& key, int blockCount);
    // Draws block `block` into out from its list, compiling build's drawing into one first
    // when there is none. Without a list to be had, build draws into out directly.
    void Draw(IStripEmitter& out, int block, const std::function<void(IStripEmitter&)>& build);
    // Frees the lists of blocks not drawn since BeginFrame.
    void EndFrame();
    // What the lists show changed in a way the key does not see: the next frame builds anew.
    void Invalidate() { m_stale = true; }
    // Frees every list.
    void Release();

    // Lists held, and lists compiled by the current or last frame.
    int ListCount() const;
    int CompiledInFrame() const { return m_compiled; }

private:
    BlockListKey m_key;
    std::vector<unsigned> m_lists;  // per block, 0 for none
    std::vector<unsigned char> m_drawn;
    bool m_stale = true;
    int m_compiled = 0;
};

}  // namespace cuttinggl

#pragma once

// What a simulation run and the step commands show beyond the per-move animation, handed
// to the tool-path view (a recording sink in tests). The runs call it on their thread, the
// steps and a run's preparation on the owner's; the view keeps what a frame needs under
// its viewport's lock and hands reports on to its UI thread in order.

#include "toolpath/animation_sink.h"

#include "simulate/matrix4.h"

#include <cstdint>

namespace toolpath {

class IRunSink : public IAnimationSink {
public:
    // The first run or step after a load: the picture cleared to the background with the
    // overlay, the envelope and the part that does not move; no move shown.
    virtual void ClearTrace() = 0;
    // The moves from..to (exclusive) are the shown range, drawn whole from the records.
    virtual void ShowRange(std::uint32_t from, std::uint32_t to) = 0;
    // One move drawn whole into the kept trace under the current transform.
    virtual void DrawMoveWhole(std::uint32_t move) = 0;
    // The transform in force at the run position: later trace pieces and the tool are
    // drawn under it.
    virtual void SetCurrentTransform(const simulate::Matrix4& transform) = 0;
    // A backward run left the shown range at its lower end: the shown range moves back to
    // the previous layers, redrawn, and the current move becomes the new range's end.
    virtual void RedrawPreviousLayers() = 0;
    // A step backward below the first shown move plus the interval shows the previous
    // layer first.
    virtual void LayerBackward() = 0;
};

}  // namespace toolpath

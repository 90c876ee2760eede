#pragma once

// The frames of the tool-path view as the objects composed in it ask for them: a frame
// over the kept trace, a wait for it from a worker, and the kept trace dropped so the
// next frame draws it again.

#include <cstdint>

namespace toolpath {

class IViewFrames {
public:
    virtual ~IViewFrames() = default;
    // Asks for a frame; the ticket is for WaitForFrame.
    virtual std::uint64_t RequestFrame() = 0;
    // A worker (never holding the frame lock) waits until the frame was drawn, for a
    // bounded time; false when it was not.
    virtual bool WaitForFrame(std::uint64_t ticket) = 0;
    // The kept trace is dropped: the next frame draws it again.
    virtual void InvalidateTrace() = 0;
};

}  // namespace toolpath

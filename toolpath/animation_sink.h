#pragma once

// What a per-move animation shows, handed to whoever draws it (the tool-path view; a
// recording sink in tests), on the run thread and in the order it happens. The sink draws
// trace segments into its scene and frames over it; it hands reports and messages on to
// its UI thread without waiting for them (a worker never waits on a message box).

#include "nc/path_records.h"
#include "simulate/point3f.h"

#include <cstdint>
#include <string_view>

namespace toolpath {

// Where a frame shows the tool. A multi-axis frame turns the tool by its rotary angles
// (and redraws a part that moves with the machine); a 3-axis frame ignores them.
struct ToolFrame {
    simulate::Point3f at;
    bool multiAxis = false;
    float angle4 = 0.0f;
    float angle5 = 0.0f;
};

class IAnimationSink {
public:
    virtual ~IAnimationSink() = default;
    // One piece of the path trace, in the colour of the move's kind; kept in the scene.
    virtual void AddTraceSegment(const simulate::Point3f& from, const simulate::Point3f& to,
                                 nc::PathItemKind kind) = 0;
    // A frame: the scene so far with the tool over it, not drawn into the scene.
    virtual void ShowToolFrame(const ToolFrame& frame) = 0;
    // The move the run stands on, for the panel's list and the editor's line.
    virtual void ReportCurrentMove(std::uint32_t move) = 0;
    // A message for the user (UTF-8), shown without the run waiting for it.
    virtual void ReportMessage(std::string_view text) = 0;
};

}  // namespace toolpath

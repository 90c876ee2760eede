#pragma once

// Where the stock drawings put their geometry: triangle strips with a current normal and
// colour per vertex, and calls of ready display lists. One implementation issues GL
// immediate mode (into a list being compiled or straight to the screen), one records the
// strips so the drawings can be checked without a context.

#include <array>

namespace cuttinggl {

using Rgb = std::array<float, 3>;

class IStripEmitter {
public:
    virtual ~IStripEmitter() = default;
    virtual void beginStrip() = 0;
    virtual void endStrip() = 0;
    // Current normal and colour: they go with every vertex that follows.
    virtual void normal(float x, float y, float z) = 0;
    virtual void colour(const Rgb& rgb) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    // Draws a display list made before (nothing when the id names none).
    virtual void callList(unsigned list) = 0;
};

}  // namespace cuttinggl

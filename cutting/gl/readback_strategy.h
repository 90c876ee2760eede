#pragma once

// How the tiled renderer keeps the finished stock image of a cut so that the tool can be
// drawn over it and taken away at the next frame, chosen from what the driver offers.

#include <string>

namespace cuttinggl {

enum class ReadbackStrategy {
    SystemMemory,  // read back into memory of the program
    AuxBuffer,     // a second colour buffer
    PixelBuffer,   // a pixel-pack buffer object
    Intel,         // the copy for drivers that lack both
    Plain,         // the copy where nothing better is offered
};

// What the context offers.
struct ReadbackProbe {
    int auxBuffers = 0;
    bool pixelBuffers = false;
    std::string vendor;
};

// accelerate: the Accelerate setting; without it the image stays in system memory.
ReadbackStrategy chooseReadbackStrategy(const ReadbackProbe& probe, bool accelerate);

// The probe of the current context; pixelBuffers as the viewport found them.
ReadbackProbe probeCurrentContext(bool pixelBuffers);

}  // namespace cuttinggl

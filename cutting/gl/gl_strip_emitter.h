#pragma once

// The stock drawings' geometry as GL immediate mode, in the current context (inside a
// list's compilation or a paint).

#include "cutting/gl/strip_emitter.h"

namespace cuttinggl {

class GlStripEmitter final : public IStripEmitter {
public:
    void beginStrip() override;
    void endStrip() override;
    void normal(float x, float y, float z) override;
    void colour(const Rgb& rgb) override;
    void vertex(float x, float y, float z) override;
    void callList(unsigned list) override;
};

}  // namespace cuttinggl

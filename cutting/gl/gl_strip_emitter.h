#pragma once

// The stock drawings' geometry as GL immediate mode, in the current context (inside a
// list's compilation or a paint). A normal or colour equal to the last one it gave is not
// given again (flat quads share theirs), so use a fresh emitter for each list or frame.

#include "cutting/gl/strip_emitter.h"

#include <array>

namespace cuttinggl {

class GlStripEmitter final : public IStripEmitter {
public:
    void beginStrip() override;
    void endStrip() override;
    void normal(float x, float y, float z) override;
    void colour(const Rgb& rgb) override;
    void vertex(float x, float y, float z) override;
    void callList(unsigned list) override;

private:
    std::array<float, 3> m_normal{};
    Rgb m_colour{};
    bool m_hasNormal = false;
    bool m_hasColour = false;
};

}  // namespace cuttinggl

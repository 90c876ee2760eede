#pragma once

// Strips kept in memory to be given on later: a drawing made under the grid's lock goes
// here, and reaches GL after the lock is let go, so the cut waits only for the copy. The
// storage is kept between uses (clear keeps its capacity).

#include "cutting/gl/strip_emitter.h"

#include <vector>

namespace cuttinggl {

class StripBuffer final : public IStripEmitter {
public:
    void beginStrip() override { m_ops.push_back({Kind::Begin, {}, 0}); }
    void endStrip() override { m_ops.push_back({Kind::End, {}, 0}); }
    void normal(float x, float y, float z) override { m_ops.push_back({Kind::Normal, {x, y, z}, 0}); }
    void colour(const Rgb& rgb) override { m_ops.push_back({Kind::Colour, rgb, 0}); }
    void vertex(float x, float y, float z) override { m_ops.push_back({Kind::Vertex, {x, y, z}, 0}); }
    void callList(unsigned list) override { m_ops.push_back({Kind::List, {}, list}); }

    // Gives everything kept, in order, to out.
    void replay(IStripEmitter& out) const;
    void clear() { m_ops.clear(); }
    bool empty() const { return m_ops.empty(); }

private:
    enum class Kind : unsigned char { Begin, End, Normal, Colour, Vertex, List };
    struct Op {
        Kind kind;
        std::array<float, 3> values;
        unsigned list;
    };
    std::vector<Op> m_ops;
};

}  // namespace cuttinggl

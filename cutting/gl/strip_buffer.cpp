/*
 * Replays each stored operation onto another emitter in the order recorded: normals and vertices
 * unpack their three floats, colours pass whole, list calls pass their id.
 */
#include "cutting/gl/strip_buffer.h"

namespace cuttinggl {

void StripBuffer::replay(IStripEmitter& out) const
{
    for (const Op& op : m_ops) {
        const auto& v = op.values;
        switch (op.kind) {
        case Kind::Begin: out.beginStrip(); break;
        case Kind::End: out.endStrip(); break;
        case Kind::Normal: out.normal(v[0], v[1], v[2]); break;
        case Kind::Colour: out.colour(v); break;
        case Kind::Vertex: out.vertex(v[0], v[1], v[2]); break;
        case Kind::List: out.callList(op.list); break;
        }
    }
}

}  // namespace cuttinggl

/*
 * Partitions shapes into groups that can be meshed apart. Compounds are opened into parts, and
 * parts that reach the same edge or vertex definition are united in disjoint sets. Each set
 * becomes a group of per-shape compounds. Groups without faces are dropped, and the rest go
 * largest first.
 */
#include "modelgate/occt_mesh_groups.h"

#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace modelgate {
namespace {

struct Part {
    TopoDS_Shape shape;  // placed as in its shape
    std::size_t owner;   // index of the shape it comes from
    int faces = 0;
};

// Only non-compound shapes become parts. An empty compound adds none, and nested compounds are
// opened in iteration order.
void collectParts(const TopoDS_Shape& shape, std::size_t owner, std::vector<Part>& parts)
{
    if (shape.ShapeType() == TopAbs_COMPOUND) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
            collectParts(it.Value(), owner, parts);
        }
        return;
    }
    int faces = 0;
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        ++faces;
    }
    parts.push_back({shape, owner, faces});
}

class DisjointSets {
public:
    explicit DisjointSets(std::size_t size) : m_parent(size) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    std::size_t root(std::size_t item)
    {
        while (m_parent[item] != item) {
            // Path halving: each step links item to its grandparent, which shortens later
            // searches.
            item = m_parent[item] = m_parent[m_parent[item]];
        }
        return item;
    }

    // The lower index becomes the root, so a group's root is its first part.
    void join(std::size_t a, std::size_t b)
    {
        a = root(a);
        b = root(b);
        if (a != b) {
            m_parent[std::max(a, b)] = std::min(a, b);
        }
    }

private:
    std::vector<std::size_t> m_parent;
};

}  // namespace

std::vector<MeshGroup> independentGroups(const std::vector<TopoDS_Shape>& shapes)
{
    std::vector<Part> parts;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        if (!shapes[s].IsNull()) {
            collectParts(shapes[s], s, parts);
        }
    }
    // Parts that share an edge or a vertex (also as placed instances of one definition) are
    // meshed together: the mesher writes the shared edge's discretisation.
    DisjointSets sets(parts.size());
    // Maps each edge and vertex definition to the first part that met it, and every later part
    // meeting it is joined with that part. For example, part 2 sharing an edge with part 0 joins
    // set 0.
    std::unordered_map<const TopoDS_TShape*, std::size_t> firstUser;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (const TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX}) {
            for (TopExp_Explorer explorer(parts[p].shape, kind); explorer.More(); explorer.Next()) {
                const auto [user, added] = firstUser.emplace(explorer.Current().TShape().get(), p);
                if (!added) {
                    sets.join(p, user->second);
                }
            }
        }
    }

    BRep_Builder builder;
    std::vector<MeshGroup> groups;
    std::unordered_map<std::size_t, std::size_t> groupOfRoot;
    std::vector<std::size_t> lastOwner;  // per group: the shape its last piece comes from
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // Groups are numbered as their roots first appear. With the lowest index as root, that is
        // the order of their first parts.
        const auto [entry, added] = groupOfRoot.emplace(sets.root(p), groups.size());
        if (added) {
            groups.emplace_back();
            lastOwner.push_back(parts[p].owner);
        }
        MeshGroup& group = groups[entry->second];
        // Parts arrive with nondecreasing owners, so a new compound starts exactly when the shape
        // changes: one piece per source shape.
        if (group.pieces.empty() || lastOwner[entry->second] != parts[p].owner) {
            TopoDS_Compound piece;
            builder.MakeCompound(piece);
            group.pieces.push_back(piece);
            lastOwner[entry->second] = parts[p].owner;
        }
        builder.Add(group.pieces.back(), parts[p].shape);
        group.faces += parts[p].faces;
    }
    std::erase_if(groups, [](const MeshGroup& group) { return group.faces == 0; });
    // Stable, so groups with equal faces keep first-part order. For example, faces 5, 12, 5 become
    // 12, 5, 5 with the two fives in their former order.
    std::stable_sort(groups.begin(), groups.end(), [](const MeshGroup& a, const MeshGroup& b) { return a.faces > b.faces; });
    return groups;
}

}  // namespace modelgate

#pragma once

// The binary tree of boxes over the culling blocks through which a viewing ray finds the
// stock triangles it may meet: a leaf per block (its rectangle, z from its lowest to its
// highest height), an inner node the union of its two children.

#include "zmap/stock_snapshot.h"

#include <memory>

namespace zmap {

struct PickTreeNode {
    std::unique_ptr<PickTreeNode> left;
    std::unique_ptr<PickTreeNode> right;
    double xMax = 0, yMax = 0, zMax = 0;
    double xMin = 0, yMin = 0, zMin = 0;
    int firstRow = 0, lastRow = 0;  // inclusive block rows and columns covered
    int firstCol = 0, lastCol = 0;

    bool isLeaf() const { return !left && !right; }
};

// Where the nodes come from (tests put a failing source here).
class IPickNodeSource {
public:
    virtual ~IPickNodeSource() = default;
    // A node, or null when the memory is not there.
    virtual std::unique_ptr<PickTreeNode> makeNode() = 0;
};

IPickNodeSource& defaultPickNodeSource();

// The tree over the snapshot's blocks: nodes split breadth first, the longer side in blocks
// halved (the first half the larger, rows when both are as long). Null without blocks or
// when a node cannot be had; what was made is freed.
std::unique_ptr<PickTreeNode> buildPickTree(const StockSnapshot& s,
                                            IPickNodeSource& source = defaultPickNodeSource());

}  // namespace zmap

/*
 * Builds a bounding-box tree over the stock's cull blocks. The block range is split breadth first,
 * each range halved along its longer side, until every leaf covers one block. A post-order pass
 * then gives each leaf its block's plan square, clipped to the cut region, and its z range, and
 * gives each inner node the union of its children's boxes. Nodes come from a source the caller
 * passes in, and a node that cannot be made gives null, freeing what was built.
 */
#include "zmap/pick_tree.h"

#include <algorithm>
#include <deque>
#include <new>

namespace zmap {

namespace {

class HeapPickNodeSource final : public IPickNodeSource {
public:
    // bad_alloc is turned into null so that the builder can stop without throwing.
    std::unique_ptr<PickTreeNode> makeNode() override
    {
        try {
            return std::make_unique<PickTreeNode>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

// The last index of the first half of first ... last: ceil(n / 2) of them, leaving one.
int splitAt(int first, int last)
{
    // With first 0 and last 4 there are five indices, so the left half is 0..2 and the right is
    // 3..4; with two, each side gets one, and last − 1 keeps the right side from being empty.
    const int n = last - first + 1;
    return std::min(first + (n + 1) / 2 - 1, last - 1);
}

void setBoxes(const StockSnapshot& s, PickTreeNode& node)
{
    if (node.isLeaf()) {
        const CullBlock& b = s.blocks->block(node.firstRow, node.firstCol);
        // Edge blocks can reach past the cut region, so min clips them to its maximum.
        node.xMin = std::min(node.firstCol * s.blockSize + s.cutMinX, s.cutMaxX);
        node.xMax = std::min(node.xMin + s.blockSize, s.cutMaxX);
        node.yMin = std::min(node.firstRow * s.blockSize + s.cutMinY, s.cutMaxY);
        node.yMax = std::min(node.yMin + s.blockSize, s.cutMaxY);
        node.zMin = b.MinZ;
        node.zMax = b.MaxZ;
        return;
    }
    setBoxes(s, *node.left);
    setBoxes(s, *node.right);
    const PickTreeNode& l = *node.left;
    const PickTreeNode& r = *node.right;
    node.xMin = std::min(l.xMin, r.xMin);
    node.yMin = std::min(l.yMin, r.yMin);
    node.zMin = std::min(l.zMin, r.zMin);
    node.xMax = std::max(l.xMax, r.xMax);
    node.yMax = std::max(l.yMax, r.yMax);
    node.zMax = std::max(l.zMax, r.zMax);
}

}  // namespace

IPickNodeSource& defaultPickNodeSource()
{
    static HeapPickNodeSource source;
    return source;
}

std::unique_ptr<PickTreeNode> buildPickTree(const StockSnapshot& s, IPickNodeSource& source)
{
    if (s.blocks == nullptr || s.blockRows < 1 || s.blockCols < 1) {
        return nullptr;
    }
    std::unique_ptr<PickTreeNode> root = source.makeNode();
    if (!root) {
        return nullptr;
    }
    root->firstRow = 0;
    root->lastRow = s.blockRows - 1;
    root->firstCol = 0;
    root->lastCol = s.blockCols - 1;
    std::deque<PickTreeNode*> queue{root.get()};
    while (!queue.empty()) {
        PickTreeNode& node = *queue.front();
        queue.pop_front();
        if (node.firstRow == node.lastRow && node.firstCol == node.lastCol) {
            continue;
        }
        node.left = source.makeNode();
        node.right = node.left ? source.makeNode() : nullptr;
        if (!node.left || !node.right) {
            return nullptr;  // the nodes made so far go with the root
        }
        PickTreeNode& l = *node.left;
        PickTreeNode& r = *node.right;
        l.firstRow = r.firstRow = node.firstRow;
        l.lastRow = r.lastRow = node.lastRow;
        l.firstCol = r.firstCol = node.firstCol;
        l.lastCol = r.lastCol = node.lastCol;
        // Ties split rows, so a square range is halved in y first.
        if (node.lastRow - node.firstRow >= node.lastCol - node.firstCol) {
            l.lastRow = splitAt(node.firstRow, node.lastRow);
            r.firstRow = l.lastRow + 1;
        } else {
            l.lastCol = splitAt(node.firstCol, node.lastCol);
            r.firstCol = l.lastCol + 1;
        }
        queue.push_back(&l);
        queue.push_back(&r);
    }
    // Boxes are set only once every node exists, since each inner box needs both of its
    // children's.
    setBoxes(s, *root);
    return root;
}

}  // namespace zmap

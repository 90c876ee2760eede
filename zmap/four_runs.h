#pragma once

// A run of grid cells lowered four at a time. The four that ends the run comes after the
// loop whatever the run's length, with no branch on it, so a few cells are taken twice:
// every cut keeps the lower of a cell and a height of its place, and a cell lowered twice
// to the same height is as once.

namespace zmap {

// Calls four(at) for cells [first, last] when the run holds four or more; returns the
// first cell it left, last + 1 or (for a shorter run, the caller's to walk cell by cell)
// first.
template <class Four>
inline int walkFours(int first, int last, Four&& four)
{
    if (last - first >= 3) {
        const int lastFour = last - 3;
        for (; first < lastFour; first += 4) {
            four(first);
        }
        four(lastFour);
        first = last + 1;
    }
    return first;
}

}  // namespace zmap

#pragma once

// What the query dialog asks of the cutting view that owns it: which point the next pick
// sets, how the distance overlay is drawn, and the end of the query when it closes.

namespace cutting::dialogs {

class IQueryView {
public:
    // 1: the next pick sets the first point of a distance; 2: the second.
    virtual void SetQueryStep(int step) = 0;
    // The distance overlay drawn as the distance type (0 3D, 1..3 along x, y, z).
    virtual void SetOverlayMode(int mode) = 0;
    virtual bool HasCuttingModel() const = 0;
    // The query mode ends: no more picks, the overlay goes.
    virtual void EndQuery() = 0;

protected:
    ~IQueryView() = default;
};

}  // namespace cutting::dialogs

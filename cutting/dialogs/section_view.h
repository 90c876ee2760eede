#pragma once

// What the section dialog asks of the cutting view that owns it: show the stock cut by a
// plane, and end that again.

namespace cutting::dialogs {

class ISectionView {
public:
    // The plane through (px, py, pz) with the normal (nx, ny, nz) as typed; size is the
    // plane square's edge, showPlane non-zero to draw it, colour the cut faces' colour
    // (red in the low byte).
    virtual void ApplySection(float px, float py, float pz, float nx, float ny, float nz, float size,
                              unsigned char showPlane, unsigned colour) = 0;
    // The whole stock again.
    virtual void EndSection() = 0;

protected:
    ~ISectionView() = default;
};

}  // namespace cutting::dialogs

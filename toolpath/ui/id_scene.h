#pragma once

// What the colour-id image and a pick read of the view: the loaded program, its shown
// range and edge stop, the view's matrices (CPU copies), the line width and the picking
// box. The view makes one for each drawing or search.

#include "toolpath/path_items.h"
#include "toolpath/ui/path_drawer.h"

#include "simulate/matrix4.h"

#include <cstdint>

namespace toolpath {

struct IdScene {
    PathScene path;  // records, zoom, model-view; the colours only satisfy the drawer
    simulate::Matrix4 projection{};  // the view's orthographic box
    std::uint32_t from = 0;          // the shown range, to exclusive
    std::uint32_t to = 0;
    EdgeStop edge;
    float lineWidth = 1.0f;
    int pickingBox = 0;  // SizeOfPickingBox, 0..10
    double pixelRatio = 1.0;  // framebuffer pixels per client pixel
};

}  // namespace toolpath

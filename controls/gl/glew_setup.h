#pragma once

namespace controls {

// Initialises GLEW for the current context; true when that worked and the driver offers
// pixel buffer objects. Needs a current context.
bool initialiseGlewAndFindPixelBuffers();

}  // namespace controls

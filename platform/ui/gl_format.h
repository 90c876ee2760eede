#pragma once

namespace platform::ui {

// The 3D views draw with the fixed-function pipeline, display lists and GL_SELECT: every
// GL surface gets a compatibility profile with the deprecated functions, depth 24,
// stencil 8 and alpha 8. Must run before the application object exists.
void setDefaultGlFormat();

}  // namespace platform::ui

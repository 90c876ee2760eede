// GLEW's header must come before any other GL header, so it stays in this file alone.
#include <GL/glew.h>

#include "controls/gl/glew_setup.h"

#include "controls/gl/extension_search.h"

namespace controls {

bool initialiseGlewAndFindPixelBuffers()
{
    if (glewInit() != GLEW_OK) {
        glGetError();  // a failed probe may leave an error behind
        return false;
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && hasGlExtension(extensions, "GL_ARB_pixel_buffer_object");
}

}  // namespace controls

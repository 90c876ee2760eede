#pragma once

// The GL objects a readback strategy keeps the stock image in: the plain-state list for
// the strategies that draw pixels back, memory for the system-memory image, a pixel-pack
// buffer, or a framebuffer object that holds a copy (glBlitFramebuffer) for the strategies
// that would otherwise need a second colour buffer or the front buffer.

#include "cutting/gl/readback_strategy.h"

#include <cstdint>
#include <vector>

namespace cuttinggl {

class ReadbackStore {
public:
    // Context current: makes the objects for an image of width x height pixels. False when
    // one could not be made (what was made stays until release).
    bool create(ReadbackStrategy strategy, int width, int height);
    // Context current: frees whatever exists, whichever strategy made it.
    void release();

    // Context current: keeps the image the current framebuffer holds, and puts it back over
    // everything (depth and stencil untouched). Nothing when create was not called or failed.
    void save();
    void restore();
    bool hasImage() const { return m_saved; }

    // Row bytes of the kept image: four bytes a pixel (blue, green, red, alpha), the
    // framebuffer's own layout, so that keeping and putting back copy rows.
    static int rowBytes(int width) { return 4 * width; }

    unsigned plainStateList() const { return m_plainStateList; }
    unsigned pixelBuffer() const { return m_pixelBuffer; }
    unsigned framebuffer() const { return m_framebuffer; }
    unsigned renderbuffer() const { return m_renderbuffer; }
    const std::vector<std::uint8_t>& image() const { return m_image; }

private:
    bool makeObjects(ReadbackStrategy strategy, int width, int height);

    ReadbackStrategy m_strategy = ReadbackStrategy::Plain;
    bool m_created = false;
    bool m_saved = false;
    int m_width = 0, m_height = 0;
    unsigned m_plainStateList = 0;
    unsigned m_pixelBuffer = 0;
    unsigned m_framebuffer = 0;
    unsigned m_renderbuffer = 0;
    std::vector<std::uint8_t> m_image;
};

}  // namespace cuttinggl

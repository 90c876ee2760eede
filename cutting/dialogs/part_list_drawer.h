#pragma once

// The part layer of the part preview: the part's triangles compiled into a display list,
// lit from the eye by light 0 on both sides. Marked dirty when the part moved; the list is
// rebuilt at the next draw (context current, in paintGL).

#include <GL/gl.h>

class QLTriangles;

namespace cutting::dialogs {

class PartListDrawer {
public:
    PartListDrawer() = default;
    PartListDrawer(const PartListDrawer&) = delete;
    PartListDrawer& operator=(const PartListDrawer&) = delete;
    ~PartListDrawer() = default;  // the list dies with its context; Release frees it before

    void MarkDirty() { m_dirty = true; }
    void Draw(QLTriangles* part);
    void Release();

private:
    GLuint m_list = 0;
    bool m_dirty = true;
};

}  // namespace cutting::dialogs

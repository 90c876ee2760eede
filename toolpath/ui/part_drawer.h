#pragma once

// The part layer of the tool-path view: the document's part mesh compiled into a display
// list, lit by light 3 in the part colour. Marked dirty when the part or its colour
// changes; the list is rebuilt at the next draw (on the UI thread, in paintGL).

#include "toolpath/view_settings.h"

#include <GL/gl.h>

class QLTriangles;

namespace toolpath {

class PartDrawer {
public:
    PartDrawer() = default;
    PartDrawer(const PartDrawer&) = delete;
    PartDrawer& operator=(const PartDrawer&) = delete;
    ~PartDrawer() = default;  // the list dies with its context; Release frees it before

    void MarkDirty() { m_dirty = true; }
    // Context current: rebuilds the list when dirty, then draws it (nothing without a part).
    void Draw(QLTriangles* part, const ColourF4& light);
    // Context current: frees the list.
    void Release();
    bool HasList() const { return m_list != 0; }

private:
    void Compile(QLTriangles& part, const ColourF4& light);

    GLuint m_list = 0;
    bool m_dirty = true;
};

}  // namespace toolpath

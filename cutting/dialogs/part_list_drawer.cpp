/*
 * Compiles the part's triangles into one display list at the first draw after MarkDirty, then
 * replays that list with two-sided lighting on every draw; Release frees it.
 */
#include "cutting/dialogs/part_list_drawer.h"

#include "modelgate/modelgate.h"

namespace cutting::dialogs {

void PartListDrawer::Draw(QLTriangles* part)
{
    if (m_dirty) {
        m_dirty = false;
        Release();
        // The dirty flag is already cleared, so a null or empty part or a failed glGenLists leaves
        // no list until the next MarkDirty.
        if (part != nullptr && part->GetTriangleCount() > 0 && (m_list = glGenLists(1)) != 0) {
            glNewList(m_list, GL_COMPILE);
            part->DrawTriangles();
            glEndList();
        }
    }
    if (m_list == 0) {
        return;
    }
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glCallList(m_list);
    glPopAttrib();
}

void PartListDrawer::Release()
{
    if (m_list != 0) {
        glDeleteLists(m_list, 1);
        m_list = 0;
    }
}

}  // namespace cutting::dialogs

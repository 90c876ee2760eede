/*
 * Keeps the part mesh as one display list: the first draw after a dirty mark frees the old list
 * and compiles a new one, and every draw replays whatever list exists.
 */
#include "toolpath/ui/part_drawer.h"

#include "modelgate/modelgate.h"

namespace toolpath {

void PartDrawer::Draw(QLTriangles* part, const ColourF4& light)
{
    if (m_dirty) {
        m_dirty = false;
        Release();
        if (part != nullptr && part->GetTriangleCount() > 0) {
            Compile(*part, light);
        }
    }
    if (m_list != 0) {
        glCallList(m_list);
    }
}

void PartDrawer::Compile(QLTriangles& part, const ColourF4& light)
{
    m_list = glGenLists(1);
    if (m_list == 0) {
        return;
    }
    glNewList(m_list, GL_COMPILE);
    // Pushed and popped inside the list, so each replay leaves the caller's lighting and enable
    // state as it found it.
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT3);
    glLightfv(GL_LIGHT3, GL_DIFFUSE, light.data());
    part.DrawTriangles();
    glPopAttrib();
    glEndList();
}

void PartDrawer::Release()
{
    if (m_list != 0) {
        glDeleteLists(m_list, 1);
        m_list = 0;
    }
}

}  // namespace toolpath

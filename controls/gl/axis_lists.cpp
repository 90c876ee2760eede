/*
 * Compiles OpenGL display lists for three axis lines and three line-drawn glyphs, and deletes them
 * again. Each list draws GL_LINES two pixels wide between a push and a pop of the current colour
 * and line attributes. A GL context has to be current both when the lists are built and when they
 * are deleted.
 */
#include "controls/gl/axis_lists.h"

#include <GL/gl.h>

#include <initializer_list>

namespace controls {

namespace {

struct Segment {
    float x1, y1, x2, y2;
};

unsigned compileSegments(std::initializer_list<Segment> segments, int axis)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // The push and pop are compiled into the list, so each call of the list restores the caller's
    // colour and line width.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    if (axis >= 0) {
        const float tip[3][3] = {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}};
        glVertex3f(0, 0, 0);
        glVertex3fv(tip[axis]);
    }
    for (const Segment& s : segments) {
        glVertex3f(s.x1, s.y1, 0);
        glVertex3f(s.x2, s.y2, 0);
    }
    glEnd();
    glPopAttrib();
    glEndList();
    return list;
}

}  // namespace

AxisLists buildAxisLists()
{
    AxisLists lists;
    for (int axis = 0; axis < 3; ++axis) {
        // With no segments, each axis list holds only its axis line.
        lists.axes[axis] = compileSegments({}, axis);
    }
    lists.letters[0] = compileSegments({{-3.73f, 5, -3.73f, 3.73f},
                                        {-3.73f, 3.73f, 3.73f, -3.73f},
                                        {3.73f, -3.73f, 3.73f, -5},
                                        {3.73f, 5, 3.73f, 3.73f},
                                        {3.73f, 3.73f, -3.73f, -3.73f},
                                        {-3.73f, -3.73f, -3.73f, -5}},
                                       -1);
    lists.letters[1] = compileSegments({{-2.73f, 5, -2.73f, 2.73f},
                                        {2.73f, 5, 2.73f, 2.73f},
                                        {-2.73f, 2.73f, 0, 0},
                                        {2.73f, 2.73f, 0, 0},
                                        {0, 0, 0, -5}},
                                       -1);
    lists.letters[2] = compileSegments({{-2.73f, 5, 1.73f, 5},
                                        {1.73f, 5, 1.73f, 3.17f},
                                        {1.73f, 3.17f, -1.73f, -3.17f},
                                        {-1.73f, -3.17f, -1.73f, -5},
                                        {-1.73f, -5, 2.73f, -5}},
                                       -1);
    return lists;
}

void deleteAxisLists(const AxisLists& lists)
{
    for (unsigned list : lists.axes) {
        // glIsList is false for 0 and for names that are not lists, so a second call deletes
        // nothing.
        if (glIsList(list)) {
            glDeleteLists(list, 1);
        }
    }
    for (unsigned list : lists.letters) {
        if (glIsList(list)) {
            glDeleteLists(list, 1);
        }
    }
}

}  // namespace controls

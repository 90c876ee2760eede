#pragma once

// One redraw of the tool-path view's trace as paintGL does it: the view's projection and
// model-view loaded, cleared to the background, the envelope and the whole shown range
// drawn by the view's own path drawer, finished.

#include "gl_target.h"

#include "controls/gl/view_state.h"
#include "toolpath/ui/path_drawer.h"

#include <GL/gl.h>

namespace benchtoolpath {

// The view of the program after its load: isometric, fitted to the extents.
inline controls::ViewState fittedIsoView(const nc::PathExtents& box, double depth)
{
    controls::ViewState view;
    view.setProjectionRule(controls::ProjectionRule::FixedDepth);
    view.setFixedDepth(depth);
    view.initialise(kViewWidth, kViewHeight);
    view.setSceneBox(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ);
    view.setStandardView(controls::StandardView::Iso);
    view.zoomToFit();
    return view;
}

inline void loadView(const controls::ViewState& view)
{
    glViewport(0, 0, kViewWidth, kViewHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.modelView().data());
}

inline void drawTrace(GlTarget& target, const controls::ViewState& view, toolpath::PathDrawer& drawer,
                      const nc::PathRecordsView& records, const nc::PathExtents& extents,
                      const toolpath::ViewSettings& colours)
{
    target.trace().bind();
    loadView(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    toolpath::PathDrawer::DrawPathEnvelope(extents, records.items.size(), true);
    toolpath::PathScene scene{records, &colours, view.zoom(), view.modelView()};
    simulate::Matrix4 drawing = simulate::identityMatrix();
    drawer.DrawToolPath(scene, 0, static_cast<std::uint32_t>(records.items.size()), {}, drawing);
    glFinish();
}

inline toolpath::ViewSettings factoryColours()
{
    toolpath::ViewSettings colours;
    colours.rapid = {1, 0, 0};
    colours.feed = {0, 1, 0};
    colours.clockwise = {0, 0.5f, 1};
    colours.counterClockwise = {1, 0, 1};
    colours.other = {1, 1, 0};
    return colours;
}

// The flat mill, shank and holder of the program's default tool set-up, shaded.
inline toolpath::ViewSettings millWithHolder()
{
    toolpath::ViewSettings settings = factoryColours();
    tools::ToolRecord& tool = settings.tool;
    tool.kind = tools::kind::Cylinder;
    tool.toolDims = {"10", "", "", "50"};
    tool.display = 1;
    tool.shankDefined = tool.holderDefined = 1;
    tool.shankDisplay = tool.holderDisplay = 1;
    tool.shankDims = {"16", "10", "5", "30"};
    tool.holderDims = {"60", "40", "10", "60"};
    settings.drawingToolKind = tools::kind::Cylinder;
    settings.toolLight = {0.8f, 0.8f, 0.2f, 0};
    settings.shankShown = settings.holderShown = true;
    return settings;
}

}  // namespace benchtoolpath

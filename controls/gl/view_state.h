#pragma once

// The view of an OpenGL viewport as plain numbers: the model-view matrix with its zoom,
// the scene box, the orthographic projection sized in pixels, and the view operations
// (standard views, rotate, pan, zoom, zoom to a window, fit). No GL: the viewport loads
// these matrices into its context when it draws, and tests check them without one.
//
// Coordinates: window coordinates have y downwards; centred coordinates put the origin
// at the middle of the window with y upwards (integer halves); eye coordinates are
// centred coordinates in pixels plus a depth. The model-view matrix maps model to eye
// coordinates and carries the zoom, so one model unit is zoom pixels.

#include "simulate/matrix4.h"

#include <array>
#include <cfloat>

namespace controls {

enum class StandardView { Iso, Top, Front, Back, Left, Right, Bottom };

// The axis-aligned view last set, 0 for a free view. The top view is free unless the owner
// counts it as a standard view (kTopView); eyeToModel inverts it the general way either way.
enum ViewKind : int {
    kFreeView = 0,
    kTopView = 1,
    kFrontView = 2,
    kLeftView = 3,
    kRightView = 4,
    kBottomView = 5,
    kBackView = 6
};

inline constexpr float kMinZoom = 0.002f;
inline constexpr float kMaxZoom = 1000.0f;
inline constexpr double kMinDepth = 1000.0;
// A zoom window must be wider and higher than this (centred pixels) unless the owner says.
inline constexpr float kSmallestWindowSide = 0.001f;

// How the client size and the scene give the projection. SceneDepth: odd sizes made one
// larger, the depth twice the zoomed scene (at least kMinDepth). FixedDepth (the tool-path
// view): odd sizes made one smaller, the depth the owner sets, kDepthWithoutScene while it
// has set none.
enum class ProjectionRule { SceneDepth, FixedDepth };

inline constexpr double kDepthWithoutScene = 10000.0;

struct ViewSize {
    int width = 0;
    int height = 0;
    double depth = kMinDepth;
};

class ViewState {
public:
    // A context exists with the given client size: identity view at zoom 1, no scene,
    // projection sized to the client with odd sizes made one smaller.
    void initialise(int clientWidth, int clientHeight);
    bool initialised() const { return m_initialised; }

    // Kept across initialise; the projection follows it from the next resize.
    void setProjectionRule(ProjectionRule rule);
    ProjectionRule projectionRule() const { return m_rule; }
    // FixedDepth: the projection runs from -depth to depth; 0 gives kDepthWithoutScene.
    void setFixedDepth(double depth);
    // The top view as a standard view of its own (kTopView): the first rotate step out of
    // it then turns at least half a degree about both axes, as out of the other axis views.
    void setTopIsStandardView(bool standard) { m_topIsStandard = standard; }

    // The box from the two values of each axis (in either order of size).
    void setSceneBox(float x1, float x2, float y1, float y2, float z1, float z2);
    bool hasSceneBox() const;
    const std::array<float, 3>& sceneCentre() const { return m_centre; }
    double sceneExtent() const { return m_extent; }

    // The client size changed: the projection size becomes it, odd sizes made even by the
    // rule. A size of 0 leaves the projection as it was.
    void resize(int clientWidth, int clientHeight);
    // Recomputes the projection depth after a zoom.
    void updateProjection();
    // Deepens the projection when rotating or panning brought the scene closer to its ends.
    void extendDepth();

    // Projection size and the depth a renderer should use (by the rule: twice the zoomed
    // scene, at least 1000, or the fixed depth).
    ViewSize viewSize() const;
    // Where pixel images are drawn back: the lower left corner in centred coordinates.
    int rasterOriginX() const { return -(m_width / 2); }
    int rasterOriginY() const { return -(m_height / 2); }
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }
    double projectionDepth() const { return m_depth; }
    simulate::Matrix4 projection() const;

    const simulate::Matrix4& modelView() const { return m_modelView; }
    float zoom() const { return m_zoom; }
    int viewKind() const { return m_viewKind; }
    double rotationAboutX() const { return m_rotationX; }
    double rotationAboutY() const { return m_rotationY; }

    // Window coordinates to centred coordinates.
    void windowToCentred(int x, int y, float& cx, float& cy) const;
    // The axis triad's origin in centred coordinates, 30 pixels in from the lower left.
    void axesOrigin(float& x, float& y) const;

    void setStandardView(StandardView view);
    void modelToEye(float& x, float& y, float& z) const;
    // The model point whose eye coordinates are (x, y, 0); z is not read. False (and the
    // scene centre) when the matrix gives no answer. A free view whose diagonal holds an
    // exact zero is turned by half a degree about each axis until it does not.
    bool eyeToModel(float& x, float& y, float& z);

    // One mouse step, in window pixels moved since the last one, about the scene centre or
    // the given model point, which keeps its place on the screen.
    void rotate(int dx, int dy);
    void rotate(int dx, int dy, const std::array<float, 3>& centre);
    // A screen move of (dx, dy) pixels, dy upwards.
    void pan(int dx, int dy);
    // Zoom about the centred point (x, y): up zooms in by 2.5 %, down out.
    void dragZoom(float x, float y, bool up, bool down);
    // Zoom by a wheel step about the centred point (x, y): in by 10 % for a positive delta.
    void wheelZoom(float x, float y, float delta);
    // Fills the window with the centred rectangle; false unless both sides exceed the
    // smallest side.
    bool zoomToWindow(float x1, float y1, float x2, float y2, float smallestSide = kSmallestWindowSide);
    // Fits the scene box into the window; false without a scene box or at zoom 0.
    bool zoomToFit();

private:
    void setDepthFromScene();
    double fixedDepth() const;
    static float clampZoom(float zoom);

    simulate::Matrix4 m_modelView = simulate::identityMatrix();
    float m_zoom = 1.0f;
    // x1, y1, z1, x2, y2, z2; the largest float values mean no box.
    std::array<float, 6> m_box{-FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    std::array<float, 3> m_centre{};
    double m_extent = 0.0;
    double m_depth = kMinDepth;
    int m_width = 0;
    int m_height = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_viewKind = kFreeView;
    ProjectionRule m_rule = ProjectionRule::SceneDepth;
    double m_fixedDepth = 0.0;
    double m_rotationX = 0.0;
    double m_rotationY = 0.0;
    bool m_topIsStandard = false;
    bool m_initialised = false;
};

}  // namespace controls

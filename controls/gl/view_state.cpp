/*
 * Keeps a viewport's orthographic camera as plain numbers: a column-ordered model-view matrix
 * whose upper 3x3 block carries the zoom, a scene box with its centre and extent, and a projection
 * sized in even pixels with a depth set by the projection rule. Each interaction step (rotate,
 * pan, drag or wheel zoom, zoom to a window, fit) changes the model-view matrix, then calls
 * extendDepth or updateProjection so the depth still holds the scene. eyeToModel maps a screen
 * point back to the model, and the rotate and zoom steps use it to keep one model point still on
 * the screen. Until initialise has run, resize, updateProjection and extendDepth do nothing.
 */
#include "controls/gl/view_state.h"

#include "simulate/coordinate_transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace controls {

namespace {

using simulate::axisRotationMatrix;
using simulate::identityMatrix;
using simulate::Matrix4;
using simulate::MatrixAxis;
using simulate::multiply;
using simulate::orthoMatrix;
using simulate::scaleMatrix;
using simulate::translationMatrix;

// rows[r] holds eye axis r as coefficients of model x, y and z; kind is the view kind the view
// gets.
struct StandardViewRows {
    float rows[3][3];
    int kind;
};

// Eye axes as functions of the model coordinates. The isometric coefficients are the
// three-decimal values users know, not an exactly orthonormal rotation.
StandardViewRows rowsOf(StandardView view)
{
    switch (view) {
    case StandardView::Iso:
        return {{{0.745f, 0.637f, -0.201f}, {-0.267f, 0.56f, 0.784f}, {0.612f, -0.53f, 0.587f}}, kFreeView};
    case StandardView::Top:
        return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, kFreeView};
    case StandardView::Front:
        return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, kFrontView};
    case StandardView::Back:
        return {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, kBackView};
    case StandardView::Left:
        return {{{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, kLeftView};
    case StandardView::Right:
        return {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, kRightView};
    case StandardView::Bottom:
        return {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, kBottomView};
    }
    // Reached only for a value outside the enumeration, and it falls back to the top view's rows.
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, kFreeView};
}

// No box is stored as plus or minus FLT_MAX, so only a value smaller than that in size counts as
// set.
bool isSetValue(float v)
{
    return std::fabs(v) < FLT_MAX;
}

// Keeps the halves whole so the projection is symmetric: 801 gives 802 when larger and 800
// otherwise.
int evenSize(int size, bool larger)
{
    if (size % 2 == 0) {
        return size;
    }
    return larger ? size + 1 : size - 1;
}

}  // namespace

void ViewState::initialise(int clientWidth, int clientHeight)
{
    m_modelView = identityMatrix();
    m_zoom = 1.0f;
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    // Sizes are always rounded down here, whatever the rule; resize rounds by the rule.
    m_width = evenSize(clientWidth, false);
    m_height = evenSize(clientHeight, false);
    m_box = {-FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    m_centre = {0.0f, 0.0f, 0.0f};
    m_extent = 0.0;
    // The rule, the fixed depth and the top-view choice are not reset, so the depth already
    // follows the rule.
    m_depth = m_rule == ProjectionRule::FixedDepth ? fixedDepth() : kMinDepth;
    m_viewKind = kFreeView;
    m_rotationX = 0.0;
    m_rotationY = 0.0;
    m_initialised = true;
}

void ViewState::setProjectionRule(ProjectionRule rule)
{
    m_rule = rule;
    setDepthFromScene();
}

void ViewState::setFixedDepth(double depth)
{
    m_fixedDepth = depth;
    setDepthFromScene();
}

double ViewState::fixedDepth() const
{
    // A depth of 0 or less counts as unset.
    return m_fixedDepth > 0.0 ? m_fixedDepth : kDepthWithoutScene;
}

void ViewState::setSceneBox(float x1, float x2, float y1, float y2, float z1, float z2)
{
    m_box = {x1, y1, z1, x2, y2, z2};
    m_centre = {(x1 + x2) / 2.0f, (y1 + y2) / 2.0f, (z1 + z2) / 2.0f};
    // The extent is the largest absolute box coordinate, not half the box size: x from 10 to 20,
    // with y and z from 0 to 5, gives 20.
    m_extent = 0.0;
    for (float v : m_box) {
        m_extent = std::max(m_extent, static_cast<double>(std::fabs(v)));
    }
    if (m_rule == ProjectionRule::SceneDepth) {
        // Only the scene rule takes its depth from the box; under the fixed rule the depth stays
        // as it was. With zoom 2 and extent 300 this gives 1200 plus the model-view z translation.
        m_depth = std::fabs(m_modelView[14]) + std::max(2.0 * m_zoom * m_extent, kMinDepth);
    }
}

bool ViewState::hasSceneBox() const
{
    return std::all_of(m_box.begin(), m_box.end(), isSetValue);
}

void ViewState::setDepthFromScene()
{
    if (m_rule == ProjectionRule::FixedDepth) {
        m_depth = fixedDepth();
    } else if (m_extent != 0.0) {
        m_depth = std::max(2.0 * m_zoom * m_extent, kMinDepth) + std::fabs(m_modelView[14]);
    } else {
        m_depth = kMinDepth;
    }
}

void ViewState::resize(int clientWidth, int clientHeight)
{
    if (!m_initialised || clientWidth <= 0 || clientHeight <= 0 || m_zoom <= 0.0f) {
        return;
    }
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    // Only the scene rule rounds odd sizes up; the fixed rule rounds them down, as initialise
    // does.
    const bool larger = m_rule == ProjectionRule::SceneDepth;
    m_width = evenSize(clientWidth, larger);
    m_height = evenSize(clientHeight, larger);
    setDepthFromScene();
}

void ViewState::updateProjection()
{
    // Skipped for a zoom outside (0, kMaxZoom], and the depth then stays as it was.
    if (!m_initialised || m_width <= 0 || m_height <= 0 || m_zoom <= 0.0f || m_zoom > kMaxZoom) {
        return;
    }
    setDepthFromScene();
}

void ViewState::extendDepth()
{
    if (!m_initialised || m_width <= 0 || m_height <= 0 || m_zoom <= 0.0f || m_zoom > kMaxZoom || m_extent == 0.0 ||
        m_rule == ProjectionRule::FixedDepth) {
        return;
    }
    // The depth only grows here, so a rotate or pan step never cuts off what was in view; it
    // shrinks only when it is recomputed from the scene or the rule.
    const double depth = std::fabs(m_modelView[14]) + 2.0 * m_zoom * m_extent;
    if (depth > m_depth) {
        m_depth = depth;
    }
}

ViewSize ViewState::viewSize() const
{
    if (m_rule == ProjectionRule::FixedDepth) {
        return {m_width, m_height, m_depth};
    }
    // Unlike projectionDepth, the scene-rule value leaves out the z translation.
    const double depth = 2.0 * m_zoom * m_extent;
    return {m_width, m_height, depth < kMinDepth ? kMinDepth : depth};
}

Matrix4 ViewState::projection() const
{
    // The box is in pixels around the middle of the view, so width 800 runs from -400 to 400 and
    // eye coordinates are centred pixels; a width or height below 2 gives the identity.
    const int halfWidth = m_width / 2;
    const int halfHeight = m_height / 2;
    if (halfWidth <= 0 || halfHeight <= 0) {
        return identityMatrix();
    }
    return orthoMatrix(-halfWidth, halfWidth, -halfHeight, halfHeight, -m_depth, m_depth);
}

void ViewState::windowToCentred(int x, int y, float& cx, float& cy) const
{
    // The halves come from the client size, not the even projection size: at width 801, window x
    // 400 becomes 0, and y is flipped to point up.
    cx = static_cast<float>(x - m_clientWidth / 2);
    cy = static_cast<float>(m_clientHeight / 2 - y);
}

void ViewState::axesOrigin(float& x, float& y) const
{
    // For an 800 by 600 client this gives (-370, -270).
    x = static_cast<float>(30 - m_clientWidth / 2);
    y = static_cast<float>(30 - m_clientHeight / 2);
}

void ViewState::setStandardView(StandardView view)
{
    const StandardViewRows rows = rowsOf(view);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // Rows of the table become rows of the upper 3x3 block, scaled by the zoom. The
            // translation column is left alone, so the pan survives a change of view.
            m_modelView[col * 4 + row] = rows.rows[row][col] * m_zoom;
        }
        m_modelView[col * 4 + 3] = 0.0f;
    }
    // The top view counts as axis-aligned only when the owner asked for it.
    m_viewKind = view == StandardView::Top && m_topIsStandard ? kTopView : rows.kind;
}

void ViewState::modelToEye(float& x, float& y, float& z) const
{
    simulate::CalWorldCoordinate(x, y, z, m_modelView);
}

bool ViewState::eyeToModel(float& x, float& y, float& z)
{
    const Matrix4& m = m_modelView;
    // An axis view inverts in closed form onto the model plane through the origin that faces the
    // eye. For the front view, eye x = zoom * model x + tx and eye y = zoom * model z + ty, so
    // model y is set to 0.
    if (m_viewKind != kFreeView && m_viewKind != kTopView) {
        if (m_zoom == 0.0f) {
            return false;
        }
        const float ex = (x - m[12]) / m_zoom;
        const float ey = (y - m[13]) / m_zoom;
        switch (m_viewKind) {
        case kFrontView: x = ex; y = 0.0f; z = ey; break;
        case kBackView: x = -ex; y = 0.0f; z = ey; break;
        case kLeftView: x = 0.0f; y = -ex; z = ey; break;
        case kRightView: x = 0.0f; y = ex; z = ey; break;
        case kBottomView: x = ex; y = -ey; z = 0.0f; break;
        default: break;
        }
        return true;
    }
    // A free view that lies exactly on an axis plane has no pivot there: turn it a little.
    for (int turn = 0; turn < 720 && (m_modelView[0] == 0.0f || m_modelView[5] == 0.0f || m_modelView[10] == 0.0f);
         ++turn) {
        // Each pass turns the view itself by half a degree about x, y and z, and the turn stays in
        // m_modelView. m refers to that matrix, so the solve below uses the turned one; the loop
        // stops after 720 passes.
        const Matrix4 nudge =
            multiply(multiply(axisRotationMatrix(0.5, MatrixAxis::X), axisRotationMatrix(0.5, MatrixAxis::Y)),
                     axisRotationMatrix(0.5, MatrixAxis::Z));
        m_modelView = multiply(nudge, m_modelView);
    }
    // R p = (x - tx, y - ty, -tz) by elimination. Each column's pivot is the largest of
    // the rows left: a tiny diagonal element (a view a hair off an axis plane) would
    // otherwise scale the rows by its inverse and lose the point to rounding.
    double a[3][3];
    // a is the upper 3x3 block in row order: a[row][col] is element (row, col) of the
    // column-ordered matrix.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            a[row][col] = m[col * 4 + row];
        }
    }
    // The eye point has z 0, so the right side is the eye point less the translation, with -tz as
    // its third entry.
    double b[3] = {static_cast<double>(x) - m[12], static_cast<double>(y) - m[13], -static_cast<double>(m[14])};
    for (int i = 0; i < 3; ++i) {
        int largest = i;
        for (int row = i + 1; row < 3; ++row) {
            if (std::fabs(a[row][i]) > std::fabs(a[largest][i])) {
                largest = row;
            }
        }
        if (largest != i) {
            std::swap(a[i], a[largest]);
            std::swap(b[i], b[largest]);
        }
        const double pivot = a[i][i];
        // A pivot that is exactly zero after the row swaps means the block is singular; the scene
        // centre is returned in its place, along with false.
        if (pivot == 0.0) {
            x = m_centre[0];
            y = m_centre[1];
            z = m_centre[2];
            return false;
        }
        for (int col = i; col < 3; ++col) {
            a[i][col] /= pivot;
        }
        b[i] /= pivot;
        for (int row = i + 1; row < 3; ++row) {
            const double factor = a[row][i];
            for (int col = i; col < 3; ++col) {
                a[row][col] -= factor * a[i][col];
            }
            b[row] -= factor * b[i];
        }
    }
    double p[3];
    // Each pivot row was divided by its pivot, so the diagonal is 1 and back substitution needs no
    // division.
    for (int i = 2; i >= 0; --i) {
        double sum = b[i];
        for (int col = i + 1; col < 3; ++col) {
            sum -= a[i][col] * p[col];
        }
        p[i] = sum;
    }
    x = static_cast<float>(p[0]);
    y = static_cast<float>(p[1]);
    z = static_cast<float>(p[2]);
    return true;
}

float ViewState::clampZoom(float zoom)
{
    // The negated test also sends NaN to kMinZoom; a positive zoom below kMinZoom passes through
    // unchanged.
    if (!(zoom > 0.0f)) {
        return kMinZoom;
    }
    return zoom >= kMaxZoom ? kMaxZoom : zoom;
}

void ViewState::rotate(int dx, int dy) { rotate(dx, dy, m_centre); }

void ViewState::rotate(int dx, int dy, const std::array<float, 3>& centre)
{
    float cx = centre[0];
    float cy = centre[1];
    float cz = centre[2];
    modelToEye(cx, cy, cz);
    // Half a degree per pixel: vertical motion turns about the eye x axis, horizontal motion about
    // eye y.
    double aboutX = 0.5 * dy;
    double aboutY = 0.5 * dx;
    if (m_viewKind != kFreeView) {
        // The first step out of an axis-aligned view always turns about both axes.
        const auto atLeastHalf = [](double angle) {
            // From an axis-aligned view a zero or small step becomes half a degree, so dx 0 and dy
            // 3 turn 1.5 degrees about x and 0.5 about y.
            if (angle >= 0.0 && angle < 0.5) {
                return 0.5;
            }
            if (angle < 0.0 && angle > -0.5) {
                return -0.5;
            }
            return angle;
        };
        aboutX = atLeastHalf(aboutX);
        aboutY = atLeastHalf(aboutY);
    }
    m_rotationX = aboutX;
    m_rotationY = aboutY;
    // The turn is multiplied on the left, so it is about the eye axes through the eye origin.
    m_modelView = multiply(
        multiply(axisRotationMatrix(aboutX, MatrixAxis::X), axisRotationMatrix(aboutY, MatrixAxis::Y)), m_modelView);
    // Keep the centre where it was on the screen.
    float px = cx;
    float py = cy;
    float pz = 0.0f;
    // Finds the model point that now lies under the centre's old screen place, at eye depth 0.
    eyeToModel(px, py, pz);
    m_viewKind = kFreeView;
    // Translating on the right by p minus the centre sends the centre to where p is shown, which
    // is its old screen place.
    m_modelView = multiply(m_modelView, translationMatrix(px - centre[0], py - centre[1], pz - centre[2]));
    extendDepth();
}

void ViewState::pan(int dx, int dy)
{
    // Multiplied on the left, the shift is in eye pixels whatever the zoom.
    m_modelView = multiply(translationMatrix(static_cast<float>(dx), static_cast<float>(dy), 0.0f), m_modelView);
    extendDepth();
}

void ViewState::dragZoom(float x, float y, bool up, bool down)
{
    float px = x;
    float py = y;
    float pz = 0.0f;
    eyeToModel(px, py, pz);
    float zoom = m_zoom;
    if (up) {
        // From zoom 2, up gives 2.05 and down gives 1.95; with neither set, the zoom is kept.
        zoom = m_zoom * 1.025f;
    } else if (down) {
        zoom = m_zoom - m_zoom * 0.025f;
    }
    zoom = clampZoom(zoom);
    const float factor = zoom / m_zoom;
    // T(p) S T(-p) leaves the model point p fixed, so the point under the cursor stays there while
    // the rest scales about it.
    m_modelView = multiply(m_modelView, translationMatrix(px, py, pz));
    m_modelView = multiply(m_modelView, scaleMatrix(factor, factor, factor));
    m_modelView = multiply(m_modelView, translationMatrix(-px, -py, -pz));
    m_zoom = zoom;
    updateProjection();
}

void ViewState::wheelZoom(float x, float y, float delta)
{
    float px = x;
    float py = y;
    float pz = 0.0f;
    eyeToModel(px, py, pz);
    float zoom = m_zoom;
    if (delta > 0.0f) {
        zoom = m_zoom * 1.1f;
    } else if (delta < 0.0f) {
        zoom = m_zoom - m_zoom * 0.1f;
    }
    zoom = clampZoom(zoom);
    const float factor = zoom / m_zoom;
    m_modelView = multiply(m_modelView, scaleMatrix(factor, factor, factor));
    m_zoom = zoom;
    float qx = x;
    float qy = y;
    float qz = 0.0f;
    // After the scaling, q is the model point now under the cursor; moving by q minus p brings p
    // back under it.
    eyeToModel(qx, qy, qz);
    m_modelView = multiply(m_modelView, translationMatrix(qx - px, qy - py, qz - pz));
    updateProjection();
}

bool ViewState::zoomToWindow(float x1, float y1, float x2, float y2, float smallestSide)
{
    const float width = std::fabs(x2 - x1);
    const float height = std::fabs(y2 - y1);
    if (!(width > smallestSide && height > smallestSide)) {
        return false;
    }
    // For an 800 by 600 client and a 200 by 100 window the factor is min(4, 6) = 4. It is then
    // capped so the zoom does not exceed kMaxZoom.
    float factor = std::min(static_cast<float>(m_clientWidth) / width, static_cast<float>(m_clientHeight) / height);
    if (factor * m_zoom >= kMaxZoom) {
        factor = kMaxZoom / m_zoom;
    }
    float mx = (x1 + x2) / 2.0f;
    float my = (y1 + y2) / 2.0f;
    float mz = 0.0f;
    // The window centre in model coordinates, found before the scaling. After it, o is the model
    // point at the screen centre, and moving by o minus m brings the window centre there.
    eyeToModel(mx, my, mz);
    m_modelView = multiply(m_modelView, scaleMatrix(factor, factor, factor));
    m_zoom *= factor;
    float ox = 0.0f;
    float oy = 0.0f;
    float oz = 0.0f;
    eyeToModel(ox, oy, oz);
    m_modelView = multiply(m_modelView, translationMatrix(ox - mx, oy - my, oz - mz));
    updateProjection();
    return true;
}

bool ViewState::zoomToFit()
{
    if (!hasSceneBox() || m_zoom == 0.0f) {
        return false;
    }
    const float unscale = 1.0f / m_zoom;
    // Scaling by the inverse zoom and clearing the translation leave only the rotation, so the
    // corners below are measured at zoom 1.
    m_modelView = multiply(m_modelView, scaleMatrix(unscale, unscale, unscale));
    m_zoom = 1.0f;
    m_modelView[12] = m_modelView[13] = m_modelView[14] = 0.0f;

    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner pick the upper value of x, y and z: corner 5 is (x2, y1,
        // z2).
        float x = m_box[(corner & 1) != 0 ? 3 : 0];
        float y = m_box[(corner & 2) != 0 ? 4 : 1];
        float z = m_box[(corner & 4) != 0 ? 5 : 2];
        modelToEye(x, y, z);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    float mx = (minX + maxX) / 2.0f;
    float my = (minY + maxY) / 2.0f;
    float mz = 0.0f;
    eyeToModel(mx, my, mz);
    const float dx = maxX - minX;
    const float dy = maxY - minY;
    float factor = 0.0f;
    // An axis along which the box shows no size is left out of the choice. If neither axis has
    // size, the zoom stays 1 and the box centre is not moved to the screen centre.
    if (dx != 0.0f) {
        factor = static_cast<float>(m_clientWidth) / dx;
    }
    if (dy != 0.0f) {
        const float byHeight = static_cast<float>(m_clientHeight) / dy;
        factor = dx != 0.0f ? std::min(factor, byHeight) : byHeight;
    }
    if (factor != 0.0f) {
        // A 5 % margin: a projected 400 by 100 box in an 800 by 600 client gives factor 2 and zoom
        // 1.9.
        m_zoom = std::min(0.95f * factor, kMaxZoom);
        m_modelView = multiply(m_modelView, scaleMatrix(m_zoom, m_zoom, m_zoom));
        float ox = 0.0f;
        float oy = 0.0f;
        float oz = 0.0f;
        eyeToModel(ox, oy, oz);
        m_modelView = multiply(m_modelView, translationMatrix(ox - mx, oy - my, oz - mz));
    }
    updateProjection();
    return true;
}

}  // namespace controls

/*
 * Finds where a pixel's viewing line meets the cut stock, and the surface normal there.
 * SurfacePicker::pick maps the pixel through the cached inverse of the model-view matrix into a
 * model-space line. It then hands that line to RayCast, which tests the stock's outer faces in a
 * fixed order and stops at the first one that holds material. Only when no face does is the pick
 * tree walked down to leaf blocks and their drawn triangles, where hits compete by view depth and
 * the nearest wins. invertView must have run on the current matrix before the inverse is read;
 * pick ensures this by comparing bytes.
 */
#include "zmap/surface_pick.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace zmap {

namespace {

struct V3 {
    double x = 0, y = 0, z = 0;
};

V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Marks "no hit yet": offer keeps a depth only when it is strictly larger, so any real depth beats
// it, and pick fails while best still equals it.
constexpr double kNoHit = -DBL_MAX;

// One ray through the stock: the faces, then the tree; keeps the nearest hit.
class RayCast {
public:
    // The snapshot is held by reference and the view by pointer, so both must outlive the RayCast.
    RayCast(const StockSnapshot& s, const V3& origin, const V3& direction, int step, const double* view)
        : m_s(s), m_o(origin), m_d(direction), m_step(step), m_t(s.tolerance), m_view(view)
    {
    }

    // 0 after a face hit; otherwise the largest eye-space depth offered so far.
    double best = kNoHit;
    V3 hit;
    V3 normal;

    bool faces()
    {
        // Short-circuit order matters: top bands, bottom, low-y wall, high-y wall, low-x wall,
        // then high-x wall; the first face holding material sets the hit and the later faces are
        // not tried.
        return topBands() || bottom() || yWall(m_s.blankMinY, -1.0, m_s.bandMinY, 0) ||
               yWall(m_s.blankMaxY, 1.0, m_s.bandMaxY, m_s.rows - 1) || xWall(m_s.blankMinX, -1.0, m_s.bandMinX, 0) ||
               xWall(m_s.blankMaxX, 1.0, m_s.bandMaxX, m_s.cols - 1);
    }

    // Left children are descended by recursion and right siblings by iteration; a node whose box
    // the line misses ends the loop, so its right chain is skipped as well.
    void walk(const PickTreeNode* node)
    {
        while (node != nullptr && boxMet(*node)) {
            if (node->left) {
                walk(node->left.get());
            } else {
                searchLeaf(*node);
            }
            node = node->right.get();
        }
    }

private:
    // Inclusive with tolerance at both ends: with lo 0, hi 10 and tolerance 0.01, both v of -0.005
    // and v of 10.008 pass.
    bool within(double v, double lo, double hi) const { return v - lo >= -m_t && v - hi <= m_t; }
    V3 at(double param) const { return {m_o.x + param * m_d.x, m_o.y + param * m_d.y, m_o.z + param * m_d.z}; }

    // best 0 only has to rise above kNoHit; faces never compete on depth because the first hit
    // stops faces().
    void faceHit(const V3& p, const V3& n)
    {
        hit = p;
        normal = n;
        best = 0;
    }

    // The ray's point on the plane where coordinate axis of the point equals value, for a face
    // of normal n turned to the viewer.
    bool onPlane(int axis, double value, const V3& n, V3& p) const
    {
        const double o[] = {m_o.x, m_o.y, m_o.z};
        const double d[] = {m_d.x, m_d.y, m_d.z};
        // Rejects a line parallel to the plane, and a face whose normal points against the
        // direction.
        if (d[axis] == 0 || dot(n, m_d) < 0) {
            return false;
        }
        p = at((value - o[axis]) / d[axis]);
        double* coords[] = {&p.x, &p.y, &p.z};
        *coords[axis] = value;
        return true;
    }

    bool topBands()
    {
        const StockSnapshot& s = m_s;
        // With no uncut band, the blank's top is wholly cut away.
        if (!s.bandMinX && !s.bandMaxX && !s.bandMaxY && !s.bandMinY) {
            return false;
        }
        const V3 n{0, 0, 1};
        V3 p;
        if (!onPlane(2, s.blankTop, n, p)) {
            return false;
        }
        // The x bands span only the cut rows, while the y bands span the blank's full width, so
        // the corners fall to the y bands.
        const bool inBand =
            (s.bandMinX && within(p.x, s.blankMinX, s.cutMinX) && within(p.y, s.cutMinY, s.cutMaxY)) ||
            (s.bandMaxX && within(p.x, s.cutMaxX, s.blankMaxX) && within(p.y, s.cutMinY, s.cutMaxY)) ||
            (s.bandMaxY && within(p.x, s.blankMinX, s.blankMaxX) && within(p.y, s.cutMaxY, s.blankMaxY)) ||
            (s.bandMinY && within(p.x, s.blankMinX, s.blankMaxX) && within(p.y, s.blankMinY, s.cutMinY));
        if (inBand) {
            faceHit(p, n);
        }
        return inBand;
    }

    bool bottom()
    {
        const StockSnapshot& s = m_s;
        const V3 n{0, 0, -1};
        V3 p;
        if (!onPlane(2, s.blankBottom, n, p) || !within(p.x, s.blankMinX, s.blankMaxX) ||
            !within(p.y, s.blankMinY, s.blankMaxY)) {
            return false;
        }
        const bool inCutRows = within(p.y, s.cutMinY, s.cutMaxY);
        // Without a through cut the bottom is all material; otherwise a point is solid beneath an
        // uncut band or where floorMaterial finds the drawn surface reaching the bottom.
        const bool material = !s.throughCut || (s.bandMinX && p.x - s.cutMinX <= m_t && inCutRows) ||
                              (s.bandMaxX && p.x - s.cutMaxX >= -m_t && inCutRows) ||
                              (s.bandMaxY && p.y - s.cutMaxY >= -m_t) || (s.bandMinY && p.y - s.cutMinY <= m_t) ||
                              floorMaterial(p.x, p.y);
        if (material) {
            faceHit(p, n);
        }
        return material;
    }

    bool yWall(double plane, double side, bool ownBand, int gridRow)
    {
        const StockSnapshot& s = m_s;
        const V3 n{0, side, 0};
        V3 p;
        if (!onPlane(1, plane, n, p) || !within(p.x, s.blankMinX, s.blankMaxX) ||
            !within(p.z, s.blankBottom, s.blankTop)) {
            return false;
        }
        // ownBand makes the whole wall solid; otherwise the crossing x bands or the height profile
        // of the edge grid row decide.
        const bool material = ownBand || (s.bandMinX && p.x - s.cutMinX <= m_t) ||
                              (s.bandMaxX && p.x - s.cutMaxX >= -m_t) || profileMet(true, gridRow, p.x, p.z);
        if (material) {
            faceHit(p, n);
        }
        return material;
    }

    bool xWall(double plane, double side, bool ownBand, int gridCol)
    {
        const StockSnapshot& s = m_s;
        const V3 n{side, 0, 0};
        V3 p;
        if (!onPlane(0, plane, n, p) || !within(p.y, s.blankMinY, s.blankMaxY) ||
            !within(p.z, s.blankBottom, s.blankTop)) {
            return false;
        }
        // As yWall with the axes exchanged: the y bands and the profile of the edge grid column.
        const bool material = ownBand || (s.bandMaxY && p.y - s.cutMaxY >= -m_t) ||
                              (s.bandMinY && p.y - s.cutMinY <= m_t) || profileMet(false, gridCol, p.y, p.z);
        if (material) {
            faceHit(p, n);
        }
        return material;
    }

    // The first node of the pick step's cell holding u.
    int stepNode(double u, double minimum) const
    {
        // Example: u 3.7 above the minimum, cellSize 1, step 2 gives cell 3, and 2*(3/2) gives
        // node 2. A u of 2.5 below the minimum gives cell -2 and node -2, which is clamped to 0.
        const int cell = static_cast<int>(std::trunc((u - minimum) / m_s.cellSize));
        return std::max(m_step * (cell / m_step), 0);
    }

    // Whether material stands over (x, y): a corner of its triangle of the drawn surface at
    // or above the bottom.
    bool floorMaterial(double x, double y) const
    {
        const StockSnapshot& s = m_s;
        const int i = stepNode(y, s.cutMinY);
        const int j = stepNode(x, s.cutMinX);
        // Points on or past the last node have no quad beyond them and count as no material.
        if (i >= s.rows - 1 || j >= s.cols - 1) {
            return false;
        }
        const int i2 = std::min(i + m_step, s.rows - 1);
        const int j2 = std::min(j + m_step, s.cols - 1);
        const double x0 = j * s.cellSize + s.cutMinX;
        const double y0 = i * s.cellSize + s.cutMinY;
        if (x0 >= s.cutMaxX || y0 >= s.cutMaxY) {
            return false;
        }
        const double x1 = std::min(x0 + m_step * s.cellSize, s.cutMaxX);
        const double y1 = std::min(y0 + m_step * s.cellSize, s.cutMaxY);
        if (x1 == x0) {
            return false;
        }
        const QuadHeights q = floorQuad(s, i, j, i2, j2);
        const double b = s.blankBottom;
        auto any = [b](double h1, double h2, double h3) { return h1 >= b || h2 >= b || h3 >= b; };
        // When splitsAlongUlLr is false, the diagonal runs from (x0, y0) to (x1, y1) and a point
        // above it lies in the triangle through (x0, y1). Otherwise the diagonal runs from (x0,
        // y1) to (x1, y0), and a point below it lies in the triangle through (x0, y0). A triangle
        // is material when any corner is at or above the bottom.
        if (!splitsAlongUlLr(q, s.cellSize)) {
            if (y - y0 >= (y1 - y0) / (x1 - x0) * (x - x0)) {
                return any(q.ll, q.ul, q.ur);
            }
            return any(q.ll, q.lr, q.ur);
        }
        if (y - y1 < (y0 - y1) / (x1 - x0) * (x - x0)) {
            return any(q.ll, q.ul, q.lr);
        }
        return any(q.ul, q.lr, q.ur);
    }

    // Whether (u, z) on a wall lies under the profile of the grid line's node heights.
    bool profileMet(bool alongX, int line, double u, double z) const
    {
        const StockSnapshot& s = m_s;
        const double cutMin = alongX ? s.cutMinX : s.cutMinY;
        const double cutMax = alongX ? s.cutMaxX : s.cutMaxY;
        const int n = alongX ? s.cols : s.rows;
        // A wall along x reads row line and one along y reads column line, so k always steps along
        // the wall.
        auto h = [&](int k) { return alongX ? s.height(line, k) : s.height(k, line); };
        const int k = stepNode(u, cutMin);
        if (k >= n - 1) {
            return false;
        }
        const double u0 = cutMin + k * s.cellSize;
        if (u0 >= cutMax) {
            return false;
        }
        const double u1 = std::min(cutMax, u0 + m_step * s.cellSize);
        double hA = h(k);
        double hB = h(std::min(k + m_step, n - 1));
        const double b = s.blankBottom;
        // No material when both ends lie at or under the bottom, or when z stands above both.
        if ((hA <= b && hB <= b) || (hA < z && z > hB)) {
            return false;
        }
        hA = std::max(hA, b);
        hB = std::max(hB, b);
        // Interpolates between the heights raised to the bottom. With hA 2, hB 4, u0 0 and u1 2,
        // the profile at u 1 is 3: z 2.9 lies under it, while z 3.2 does not.
        return u1 - u0 != 0 && z - hA <= m_t + (hB - hA) / (u1 - u0) * (u - u0);
    }

    // Whether the line meets the box: on the face of each axis nearer the origin.
    bool boxMet(const PickTreeNode& node) const
    {
        // Blocks not rising above the blank bottom hold nothing drawn and are skipped whole.
        if (node.zMax <= m_s.blankBottom) {
            return false;
        }
        const double o[] = {m_o.x, m_o.y, m_o.z};
        const double d[] = {m_d.x, m_d.y, m_d.z};
        const double lo[] = {node.xMin, node.yMin, node.zMin};
        const double hi[] = {node.xMax, node.yMax, node.zMax};
        for (int a = 0; a < 3; ++a) {
            const double face = std::abs(o[a] - lo[a]) <= std::abs(o[a] - hi[a]) ? lo[a] : hi[a];
            if (d[a] == 0) {
                // A line parallel to this axis's faces counts as meeting the box when its origin
                // lies within tolerance of the nearer face.
                if (std::abs(o[a] - face) <= m_t) {
                    return true;
                }
                continue;
            }
            const double param = (face - o[a]) / d[a];
            const int b = (a + 1) % 3;
            const int c = (a + 2) % 3;
            if (within(o[b] + param * d[b], lo[b], hi[b]) && within(o[c] + param * d[c], lo[c], hi[c])) {
                return true;
            }
        }
        return false;
    }

    // Eye-space z taken from the third row of the column-major matrix; under the GL convention of
    // looking down -z, a larger value is nearer.
    double depthOf(const V3& p) const { return m_view[2] * p.x + m_view[6] * p.y + m_view[10] * p.z + m_view[14]; }

    void offer(const V3& p, const V3& n)
    {
        const double depth = depthOf(p);
        // Strict comparison: of two hits at equal depth, the first offered stays.
        if (depth > best) {
            best = depth;
            hit = p;
            normal = n;
        }
    }

    void searchLeaf(const PickTreeNode& leaf)
    {
        const StockSnapshot& s = m_s;
        // A flat block is taken as one horizontal face at its height with an upward normal.
        if (leaf.zMax == leaf.zMin) {
            if (m_d.z != 0) {
                const V3 p = at((leaf.zMax - m_o.z) / m_d.z);
                if (within(p.x, leaf.xMin, leaf.xMax) && within(p.y, leaf.yMin, leaf.yMax)) {
                    offer({p.x, p.y, leaf.zMax}, {0, 0, 1});
                }
            }
            return;
        }
        // Block indices times blockStep give the block's first grid node.
        const int i0 = std::max(leaf.firstRow * s.blockStep, 0);
        const int j0 = std::max(leaf.firstCol * s.blockStep, 0);
        if (i0 >= s.rows || j0 >= s.cols) {
            return;
        }
        const int iEnd = std::min(i0 + s.blockStep, s.rows - 1);
        const int jEnd = std::min(j0 + s.blockStep, s.cols - 1);
        for (int i = i0; i < iEnd; i += m_step) {
            // Example: i0 0, iEnd 8, step 3: i 0 gives i2 3, i 3 gives 6, and i 6 gives 8, so the
            // last quad is cut to the block's edge.
            const int i2 = i >= iEnd - m_step ? iEnd : i + m_step;
            for (int j = j0; j < jEnd; j += m_step) {
                searchQuad(i, j, i2, std::min(j + m_step, jEnd));
            }
        }
    }

    void searchQuad(int i, int j, int i2, int j2)
    {
        const StockSnapshot& s = m_s;
        const QuadHeights q = floorQuad(s, i, j, i2, j2);
        const double b = s.blankBottom;
        if (q.ll < b && q.lr < b && q.ul < b && q.ur < b) {
            return;
        }
        const double x0 = s.nodeX(j);
        const double x1 = s.nodeX(j2);
        const double y0 = s.nodeY(i);
        const double y1 = s.nodeY(i2);
        // Corners below the bottom are raised onto it.
        const V3 ll{x0, y0, std::max(q.ll, b)};
        const V3 lr{x1, y0, std::max(q.lr, b)};
        const V3 ul{x0, y1, std::max(q.ul, b)};
        const V3 ur{x1, y1, std::max(q.ur, b)};
        auto tried = [b](double h1, double h2, double h3) { return h1 >= b || h2 >= b || h3 >= b; };
        if (!splitsAlongUlLr(q, s.cellSize)) {
            if (tried(q.ul, q.ll, q.ur)) {
                // Arguments: the corners in an order that makes the normal point up, then the
                // right-angle corner and the hypotenuse's two ends.
                triangle(ul, ll, ur, ul, ll, ur);
            }
            if (tried(q.ur, q.ll, q.lr)) {
                triangle(ur, ll, lr, lr, ll, ur);
            }
        } else {
            if (tried(q.ur, q.ul, q.lr)) {
                triangle(ur, ul, lr, ur, ul, lr);
            }
            if (tried(q.lr, q.ul, q.ll)) {
                triangle(lr, ul, ll, ll, ul, lr);
            }
        }
    }

    // Triangle t1 t2 t3 (normal upwards), right angle at r, hypotenuse e-f.
    void triangle(const V3& t1, const V3& t2, const V3& t3, const V3& r, const V3& e, const V3& f)
    {
        // Not normalised; pick makes the normal unit at the end.
        const V3 n = cross(t2 - t1, t3 - t2);
        const double facing = dot(n, m_d);
        // Skips triangles whose normal points against the direction or lies perpendicular to it.
        if (facing <= 0) {
            return;
        }
        // Meets the plane where dot(n, p - t1) is 0, so param = dot(n, t1 - origin) / dot(n,
        // direction).
        const V3 p = at(dot(n, t1 - m_o) / facing);
        // Since the legs run along the axes, the hypotenuse's box is the quad's box; a vertical
        // hypotenuse gives no slope and is rejected.
        if (!within(p.x, std::min(e.x, f.x), std::max(e.x, f.x)) ||
            !within(p.y, std::min(e.y, f.y), std::max(e.y, f.y)) || f.x == e.x) {
            return;
        }
        const double slope = (f.y - e.y) / (f.x - e.x);
        const double sideP = (p.y - e.y) - slope * (p.x - e.x);
        const double sideR = (r.y - e.y) - slope * (r.x - e.x);
        // Keeps p when it lies on the right-angle corner's side of the hypotenuse. Example: e
        // (0,1), f (1,0), r (0,0) give slope -1 and sideR -1; p (0.2,0.2) gives sideP -0.6, so p
        // is offered.
        if (sideR > 0 ? sideP >= -m_t : sideP <= m_t) {
            offer(p, n);
        }
    }

    const StockSnapshot& m_s;
    V3 m_o;
    V3 m_d;
    int m_step;
    double m_t;
    const double* m_view;
};

}  // namespace

bool SurfacePicker::invertView(const std::array<double, 16>& m)
{
    // The matrix is stored before inverting, so a singular one is remembered too: later picks with
    // it skip inversion and fail on m_inverseValid.
    m_view = m;
    m_inverseValid = false;
    // A = [m0 m4 m8; m1 m5 m9; m2 m6 m10], t = (m12, m13, m14).
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], k = m[10];
    // Inverts the 3x3 block by its adjugate over the determinant; only an exactly zero determinant
    // is refused.
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    if (det == 0) {
        return false;
    }
    const double inv[3][3] = {
        {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
        {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det},
    };
    for (int r = 0; r < 3; ++r) {
        m_inverse[r * 4 + 0] = inv[r][0];
        m_inverse[r * 4 + 1] = inv[r][1];
        m_inverse[r * 4 + 2] = inv[r][2];
        // From p = A x + t, x = A^-1 p - A^-1 t, so each row's offset is minus that row dotted
        // with the translation.
        m_inverse[r * 4 + 3] = -(inv[r][0] * m[12] + inv[r][1] * m[13] + inv[r][2] * m[14]);
    }
    m_inverseValid = true;
    return true;
}

bool SurfacePicker::pick(const StockSnapshot& s, const PickTreeNode* root, bool spaceSaving, int windowX,
                         int windowY, const PickView& view, SurfacePoint& out)
{
    if (root == nullptr || s.heights == nullptr) {
        return false;
    }
    // Byte comparison: the inverse is rebuilt only when the matrix differs bitwise.
    if (std::memcmp(view.modelView.data(), m_view.data(), sizeof(m_view)) != 0) {
        invertView(view.modelView);
    }
    if (!m_inverseValid) {
        return false;
    }
    // The projection is orthographic with its origin at the view's centre, in pixels.
    const double ex = std::trunc(windowX - view.width * 0.5);
    const double ey = std::trunc((view.height - windowY) - view.height * 0.5);
    const auto& inv = m_inverse;
    auto apply = [&](int r, double z) { return inv[r * 4] * ex + inv[r * 4 + 1] * ey + inv[r * 4 + 2] * z + inv[r * 4 + 3]; };
    // origin is the pixel at eye z 0, and direction is the model-space image of eye +z. No
    // parameter sign is checked later, so the whole line is searched.
    const V3 origin{apply(0, 0), apply(1, 0), apply(2, 0)};
    V3 direction = V3{apply(0, 1), apply(1, 1), apply(2, 1)} - origin;
    const double length = std::sqrt(dot(direction, direction));
    if (length == 0) {
        return false;
    }
    direction = {direction.x / length, direction.y / length, direction.z / length};
    int step = 1;
    if (spaceSaving) {
        if (!(s.cellSize > 0) || !(view.zoom > 0)) {
            return false;
        }
        // The level-of-detail drawing's cells: about two pixels each.
        step = std::max(static_cast<int>(std::trunc(2.0 / (view.zoom * s.cellSize))), 1);
    }
    RayCast ray(s, origin, direction, step, m_view.data());
    if (!ray.faces()) {
        ray.walk(root);
    }
    // The negated comparison also fails a NaN best.
    if (!(ray.best > kNoHit)) {
        return false;
    }
    out.x = static_cast<float>(ray.hit.x);
    out.y = static_cast<float>(ray.hit.y);
    out.z = static_cast<float>(ray.hit.z);
    out.nx = static_cast<float>(ray.normal.x);
    out.ny = static_cast<float>(ray.normal.y);
    out.nz = static_cast<float>(ray.normal.z);
    // Triangle normals arrive unnormalised, so every normal is made unit here in float.
    const float norm = std::sqrt(out.nx * out.nx + out.ny * out.ny + out.nz * out.nz);
    if (norm == 0) {
        return false;
    }
    out.nx /= norm;
    out.ny /= norm;
    out.nz /= norm;
    return true;
}

}  // namespace zmap

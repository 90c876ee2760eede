/*
 * Builds box and flat meshes through testsupport::makeMesh, reads a part's vertices and bounding
 * box back, and maps model points to preview window pixels, both for clicks and for finding the
 * magenta marker in grabbed frames.
 */
#include "preview_fixture.h"

#include <QColor>

namespace previewtest {

modelgate::TrianglesHandle makeBoxPart(const Point& lo, const Point& hi)
{
    // Each argument picks lo or hi for its axis, so c(1, 0, 1) is (hi x, lo y, hi z); the faces
    // come two triangles each: bottom, top, low y, high y, low x, high x.
    const auto c = [&](int x, int y, int z) {
        return Point{x ? hi[0] : lo[0], y ? hi[1] : lo[1], z ? hi[2] : lo[2]};
    };
    using T = testsupport::Triangle;
    return testsupport::makeMesh({
        T{c(0, 0, 0), c(0, 1, 0), c(1, 1, 0)}, T{c(0, 0, 0), c(1, 1, 0), c(1, 0, 0)},
        T{c(0, 0, 1), c(1, 0, 1), c(1, 1, 1)}, T{c(0, 0, 1), c(1, 1, 1), c(0, 1, 1)},
        T{c(0, 0, 0), c(1, 0, 0), c(1, 0, 1)}, T{c(0, 0, 0), c(1, 0, 1), c(0, 0, 1)},
        T{c(0, 1, 0), c(0, 1, 1), c(1, 1, 1)}, T{c(0, 1, 0), c(1, 1, 1), c(1, 1, 0)},
        T{c(0, 0, 0), c(0, 0, 1), c(0, 1, 1)}, T{c(0, 0, 0), c(0, 1, 1), c(0, 1, 0)},
        T{c(1, 0, 0), c(1, 1, 0), c(1, 1, 1)}, T{c(1, 0, 0), c(1, 1, 1), c(1, 0, 1)},
    });
}

modelgate::TrianglesHandle makeFlatSquare(float x0, float y0, float x1, float y1, float z)
{
    using T = testsupport::Triangle;
    return testsupport::makeMesh({T{Point{x0, y0, z}, Point{x1, y0, z}, Point{x1, y1, z}},
                                  T{Point{x0, y0, z}, Point{x1, y1, z}, Point{x0, y1, z}}});
}

std::vector<float> verticesOf(QLTriangles& part)
{
    // Copies three floats per vertex, so later changes to the part leave this snapshot as it is.
    return {part.GetVertices(), part.GetVertices() + 3 * part.GetVertexCount()};
}

std::array<float, 6> boxOf(QLTriangles& part)
{
    std::array<float, 6> box{};
    part.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    return box;
}

QPoint windowPointOf(cutting::dialogs::CPartPreviewWnd& preview, const Point& p)
{
    const controls::ViewState view = preview.Viewport().View();
    const simulate::Matrix4& m = view.modelView();
    // Only the model-view is used, read column-major, with no projection: its x and y are taken as
    // pixel offsets from the client centre, and y is flipped because window y grows downward.
    const float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
    const float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
    return {qRound(x) + view.clientWidth() / 2, view.clientHeight() / 2 - qRound(y)};
}

QImage framePixels(cutting::dialogs::CPartPreviewWnd& preview)
{
    // RGB32 makes every pixel opaque, so comparisons with QColor::rgb() values hold.
    return preview.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

bool magentaNear(const QImage& image, QPoint at, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // Points outside the image are skipped, so a marker near an edge can still be found.
            if (image.rect().contains(p) && image.pixel(p) == QColor(255, 0, 255).rgb()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace previewtest

#pragma once

// The marks of the point and distance queries over the cutting scene: the picked point in
// magenta; a distance's first and second points, labelled "1" and "2" in blue, joined by a
// white line straight or along one axis. The scene is rendered into a framebuffer object
// only when what it shows changed (view, layers, mode, size, stock); every frame copies
// that image into the widget's framebuffer and draws the marks over it, so moving a mark
// never renders the scene again.
//
// Thread ownership: UI thread; GL only in Paint (paintGL, between BeginGL and EndGL) and in
// the label-list and Release calls, with the context current.

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QOpenGLFramebufferObject;

namespace controls {
class COpenGLViewport;
}

namespace cuttinggl {

using QueryPoint = std::array<float, 3>;
// A query point not picked: every coordinate the largest float.
inline constexpr QueryPoint kUnsetQueryPoint{FLT_MAX, FLT_MAX, FLT_MAX};
inline bool IsQueryPointSet(const QueryPoint& p) { return p[0] != FLT_MAX; }

// What the overlay marks. The point query's point wins over the distance points.
struct QueryMarks {
    QueryPoint picked = kUnsetQueryPoint;
    QueryPoint first = kUnsetQueryPoint;
    QueryPoint second = kUnsetQueryPoint;
    // The distance type: 0 straight, 1 along x, 2 along y, 3 along z; others draw no line.
    int overlayMode = 0;
};

// The far end of the distance line from the first point: the second point (mode 0), or
// the first point moved to the second's x (1), y (2) or z (3); none for other modes.
std::optional<QueryPoint> DistanceLineEnd(const QueryPoint& first, const QueryPoint& second, int mode);

// Everything the scene image depends on; the image is rendered again when it differs.
struct SceneImageKey {
    std::array<float, 16> modelView{};
    int width = 0;
    int height = 0;
    int mode = 0;
    std::uint64_t sceneVersion = 0;
    std::size_t stockPieces = 0;
    bool building = false;

    bool operator==(const SceneImageKey&) const = default;
};

class CQueryOverlay {
public:
    explicit CQueryOverlay(controls::COpenGLViewport& viewport);
    CQueryOverlay(const CQueryOverlay&) = delete;
    CQueryOverlay& operator=(const CQueryOverlay&) = delete;
    ~CQueryOverlay();  // the framebuffer and lists die with their context; Release frees them before

    // The "1" and "2" label lists, made from the viewport's text font; a missing list only
    // leaves its label out. Context current.
    void CreateLabelLists();
    void DeleteLabelLists();
    bool HasLabelLists() const { return m_labelBase != 0; }

    // In paintGL between BeginGL and EndGL, with target (the widget's framebuffer) bound and
    // of pixelWidth x pixelHeight: paintScene renders into the scene image when key differs
    // from the image's, the image is copied into target and the marks drawn over it.
    void Paint(unsigned target, int pixelWidth, int pixelHeight, int samples, const SceneImageKey& key,
               const std::function<void()>& paintScene, const QueryMarks& marks);
    // The scene image goes: the next Paint renders the scene again.
    void DropSceneImage() { m_imageValid = false; }
    // Frees the image and the lists, context current.
    void Release();

private:
    bool EnsureImage(int pixelWidth, int pixelHeight, int samples);
    void DrawMarks(const QueryMarks& marks);
    void DrawPoints(std::initializer_list<const QueryPoint*> points);
    void DrawLabel(const QueryPoint& point, unsigned list);

    controls::COpenGLViewport& m_viewport;
    std::unique_ptr<QOpenGLFramebufferObject> m_image;
    SceneImageKey m_imageKey;
    bool m_imageValid = false;
    unsigned m_labelBase = 0;
};

}  // namespace cuttinggl

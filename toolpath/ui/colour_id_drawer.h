#pragma once

// The colour-id layer of the tool-path view: an image the user never sees, in a
// framebuffer object of its own (RGBA, the view's size), where each move of the shown
// range (or each group of g moves) is drawn in the colour that spells its id. A hover
// reads the few pixels around the cursor in one block, nearest ring first, and decodes
// them; where the calibration found a channel inexact, where moves share a colour or with
// multisampling, the candidate is confirmed in selection mode.
//
// GL only, on the UI thread: the probes and the id image are drawn in paintGL; the search
// runs in the mouse handlers between the viewport's BeginGL and EndGL, and only reads.

#include "toolpath/colour_ids.h"
#include "toolpath/pick_rings.h"
#include "toolpath/ui/id_scene.h"
#include "toolpath/ui/move_selection.h"
#include "toolpath/ui/path_drawer.h"

#include <QImage>
#include <QSize>
#include <qopengl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QOpenGLFramebufferObject;

namespace toolpath {

// Lines of the id image are this wide when the view draws multisampled.
inline constexpr float kMultisampledIdLineWidth = 4.0f;
// The side of the block the widest picking box reads.
inline constexpr int kMaxRingSide = 2 * kMaxPickingBoxSize - 1;

class ColourIdDrawer {
public:
    // The table must outlive the drawer.
    explicit ColourIdDrawer(const simulate::UnitCircleTable& circle);
    ~ColourIdDrawer();
    ColourIdDrawer(const ColourIdDrawer&) = delete;
    ColourIdDrawer& operator=(const ColourIdDrawer&) = delete;

    // In paintGL, the view loaded. A framebuffer of the size (device pixels); a new one
    // holds no id image. False when none could be made.
    bool Prepare(QSize pixels);
    bool IsValid() const { return m_fbo != nullptr; }
    // The step and exactness probes, once (again only when the depths are forced), the
    // owner's framebuffer bound again afterwards.
    bool Calibrated() const { return m_calibrated; }
    void Calibrate(GLuint ownerFramebuffer);
    // The id image of the scene's shown range and edge stop.
    void DrawColorIds(const IdScene& scene, GLuint ownerFramebuffer);
    // Whether the image drawn is the scene's (program, range, edge stop, view, size).
    bool Matches(const IdScene& scene) const;

    // Context current (BeginGL), outside paintGL. The move number (index + 1) under the
    // client point, or 0; 0 also while the image does not match the scene.
    std::uint32_t FindMoveAt(const IdScene& scene, int x, int y);
    // The candidate move number confirmed under the point, or 0; when it is not and a
    // channel is inexact, the lowest move of the ids the last pixel read may stand for.
    std::uint32_t ConfirmMoveAt(const IdScene& scene, std::uint64_t number, int x, int y);
    // The same for the group of moves starting at the index.
    std::uint32_t ConfirmGroupAt(const IdScene& scene, std::uint64_t start, int x, int y);

    // The multisampling flag (the view's format has samples): wider lines and the group
    // form of the search.
    void SetMultisampling(bool on);
    bool Multisampling() const { return m_multisampling; }
    // For tests and benchmarks: channel depths in place of the framebuffer's (the probes
    // run again), a group size in place of the program's, an inexact channel.
    void ForceDepths(std::optional<ChannelDepths> depths);
    void ForceGroupSize(std::optional<std::uint64_t> group);
    void ForceMismatch(int channel, bool mismatch) { m_ids.SetMismatch(channel, mismatch); }

    const ColourIds& Ids() const { return m_ids; }
    // The group size of the image drawn.
    std::uint64_t GroupSize() const { return m_group; }
    // The pixels the last search read (empty when none).
    const PixelBlock& LastBlock() const { return m_lastBlock; }
    // Context current: the id image as drawn (null without a framebuffer).
    QImage ToImage() const;
    // Context current: frees the framebuffer.
    void Release();

private:
    // What the image was drawn from.
    struct Stamp {
        const void* items = nullptr;
        std::size_t count = 0;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        bool edgeSet = false;
        std::uint32_t edgeMove = 0;
        std::array<float, 3> edgePoint{};
        simulate::Matrix4 modelView{};
        simulate::Matrix4 projection{};
        float zoom = 0;
        float lineWidth = 0;
        QSize size;
        bool operator==(const Stamp&) const = default;
    };
    Stamp StampOf(const IdScene& scene) const;
    void ProbeColorSteps();
    void ProbeColorExactness();
    // Draws the colours at consecutive pixels from the bottom left and reads them back.
    void DrawAndRead(const IdColour* colours, std::size_t count, PixelBytes* read);
    // The id image's lines are gathered with their colours and drawn from client arrays a
    // batch at a time: far fewer calls than a vertex and a colour call each.
    void AddLine(const simulate::Point3f& a, const simulate::Point3f& b, const IdColour& colour);
    void AddArc(const nc::PathArc& arc, bool clockwise, float zoom, const IdColour& colour);
    void FlushLines();
    std::uint32_t Confirmed(const IdScene& scene, std::uint64_t transformOf, std::uint64_t first,
                            std::uint64_t span, int x, int y);

    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    QSize m_size;
    ColourIds m_ids;
    std::optional<ChannelDepths> m_forcedDepths;
    std::optional<std::uint64_t> m_forcedGroup;
    bool m_calibrated = false;
    bool m_multisampling = false;
    bool m_drawn = false;
    Stamp m_stamp;
    std::uint64_t m_group = 0;
    PathDrawer m_partial;
    MoveSelection m_selection;
    const simulate::UnitCircleTable& m_circle;
    std::vector<simulate::Point3f> m_points;
    std::vector<float> m_lineVertices;  // x, y, z per vertex
    std::vector<float> m_lineColours;   // red, green, blue, alpha per vertex
    // The block of the last search and its last hit.
    std::array<std::uint8_t, kChannelCount * kMaxRingSide * kMaxRingSide> m_block{};
    PixelBlock m_lastBlock;
    PixelBytes m_pixel{};
};

}  // namespace toolpath

/*
 * Picks moves by colour. The path is drawn offscreen in colours that encode one id per move or per
 * group of moves, and the pixels near the mouse are decoded back to a move number. Prepare makes
 * the framebuffer for a size. Calibrate probes the real channel steps and whether each level reads
 * back exactly. DrawColorIds draws the scene and stamps it. FindMoveAt decodes only while the
 * stamp still matches, and confirms grouped or uncertain hits geometrically. Each setting change
 * clears m_drawn. Drawing methods end by binding the owner's framebuffer again.
 */
#include "toolpath/ui/colour_id_drawer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace toolpath {
namespace {

// The framebuffer's depths when the context does not say (the RGBA8 asked for).
constexpr ChannelDepths kRgba8{8, 8, 8, 8};

template <class Records>
bool holds(const Records& records, std::int32_t index)
{
    // A negative index or one past the end holds no record.
    return index >= 0 && static_cast<std::size_t>(index) < records.size();
}

bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

// Nothing but the colour given may reach the pixels.
void plainColourState()
{
    // Depth testing and depth writes are off as well, so each pixel keeps the last colour drawn
    // there, untouched by depth or blending.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_LOGIC_OP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Vertices per batch of the id image.
constexpr std::size_t kBatchVertices = 32768;
constexpr std::size_t kVertexFloats = 3;

// This state is pushed around calibration and id drawing, so the owner's rendering state comes
// back as it was.
constexpr GLbitfield kSavedState =
    GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT;

}  // namespace

ColourIdDrawer::ColourIdDrawer(const simulate::UnitCircleTable& circle)
    : m_partial(circle), m_selection(circle), m_circle(circle)
{
    m_points.reserve(simulate::kMaxArcVertices);
}

ColourIdDrawer::~ColourIdDrawer() = default;

bool ColourIdDrawer::Prepare(QSize pixels)
{
    // The framebuffer is reused at the same size. A new size first drops the old framebuffer and
    // image, so after a failure Matches stays false and drawing does nothing.
    if (m_fbo != nullptr && pixels == m_size) {
        return true;
    }
    m_fbo.reset();
    m_drawn = false;
    m_size = pixels;
    if (pixels.isEmpty()) {
        return false;
    }
    // The framebuffer has no depth attachment; depth testing is off anyway.
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::NoAttachment,
                                                          GL_TEXTURE_2D, GL_RGBA8);
    if (!fbo->isValid()) {
        return false;
    }
    m_fbo = std::move(fbo);
    return true;
}

void ColourIdDrawer::Release()
{
    m_fbo.reset();
    m_size = QSize();
    m_drawn = false;
}

QImage ColourIdDrawer::ToImage() const { return m_fbo != nullptr ? m_fbo->toImage() : QImage(); }

// Multisampling changes the id line width and the decoding form, so the image must be redrawn.
void ColourIdDrawer::SetMultisampling(bool on)
{
    m_multisampling = on;
    m_drawn = false;
}

void ColourIdDrawer::ForceDepths(std::optional<ChannelDepths> depths)
{
    // Forced depths change the id colours, so calibration and drawing must both be redone.
    m_forcedDepths = depths;
    m_calibrated = false;
    m_drawn = false;
}

void ColourIdDrawer::ForceGroupSize(std::optional<std::uint64_t> group)
{
    m_forcedGroup = group;
    m_drawn = false;
}

void ColourIdDrawer::Calibrate(GLuint ownerFramebuffer)
{
    if (m_fbo == nullptr) {
        return;
    }
    m_fbo->bind();
    ChannelDepths depths = kRgba8;
    if (m_forcedDepths) {
        depths = *m_forcedDepths;
    } else {
        // When the bound framebuffer reports no red bits, the RGBA8 depths are assumed.
        GLint bits[kChannelCount] = {};
        glGetIntegerv(GL_RED_BITS, &bits[kRedChannel]);
        glGetIntegerv(GL_GREEN_BITS, &bits[kGreenChannel]);
        glGetIntegerv(GL_BLUE_BITS, &bits[kBlueChannel]);
        glGetIntegerv(GL_ALPHA_BITS, &bits[kAlphaChannel]);
        if (bits[kRedChannel] > 0) {
            depths = {bits[kRedChannel], bits[kGreenChannel], bits[kBlueChannel], bits[kAlphaChannel]};
        }
    }
    m_ids = ColourIds(depths);
    // The probes draw into the id framebuffer and overwrite its contents, which is why m_drawn is
    // cleared below.
    glPushAttrib(kSavedState);
    plainColourState();
    ProbeColorSteps();
    ProbeColorExactness();
    glPopAttrib();
    // m_fbo->bind() left the id framebuffer bound, so the owner's framebuffer is restored here.
    QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, ownerFramebuffer);
    m_calibrated = true;
    m_drawn = false;
}

void ColourIdDrawer::DrawAndRead(const IdColour* colours, std::size_t count, PixelBytes* read)
{
    // One pixel per colour, in pixel coordinates, a batch at a time as the framebuffer holds
    // them, each batch read back whole.
    const std::size_t width = static_cast<std::size_t>(m_size.width());
    // Example: a 100×50 framebuffer holds 5000 points per batch. Of 250 colours, colour 150 lands
    // on pixel (50, 1), and the read covers only 3 rows.
    const std::size_t batch = width * static_cast<std::size_t>(m_size.height());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, m_size.width(), 0, m_size.height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPointSize(1.0f);
    std::vector<std::uint8_t> pixels;
    for (std::size_t base = 0; base < count; base += batch) {
        const std::size_t n = std::min(batch, count - base);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i < n; ++i) {
            glColor4fv(colours[base + i].data());
            // The half-pixel offset puts each point on a pixel centre, so it fills exactly one
            // pixel.
            glVertex2f(static_cast<float>(i % width) + 0.5f, static_cast<float>(i / width) + 0.5f);
        }
        glEnd();
        const GLsizei rows = static_cast<GLsizei>((n + width - 1) / width);
        pixels.resize(width * static_cast<std::size_t>(rows) * kChannelCount);
        // RGBA bytes make each row a multiple of four, so the rows come back with no padding.
        glReadPixels(0, 0, static_cast<GLsizei>(width), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (std::size_t i = 0; i < n; ++i) {
            std::copy_n(&pixels[i * kChannelCount], kChannelCount, read[base + i].begin());
        }
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void ColourIdDrawer::ProbeColorSteps()
{
    const IdColour probe = m_ids.StepProbeColour();
    PixelBytes read{};
    DrawAndRead(&probe, 1, &read);
    // The step probe's read-back sets the channel steps that the id colours are built on.
    m_ids.SetSteps(read);
}

void ColourIdDrawer::ProbeColorExactness()
{
    std::vector<IdColour> levels;
    std::vector<PixelBytes> read;
    for (int channel = kRedChannel; channel < kChannelCount; ++channel) {
        // A channel whose maximum is 0 is not probed and stays marked exact. Any level whose digit
        // does not come back marks the channel as mismatched.
        const std::uint64_t max = m_ids.Maximum(channel);
        m_ids.SetMismatch(channel, false);
        if (max == 0) {
            continue;
        }
        levels.clear();
        for (std::uint64_t v = 0; v <= max; ++v) {
            levels.push_back(m_ids.LevelColour(channel, v));
        }
        read.assign(levels.size(), PixelBytes{});
        DrawAndRead(levels.data(), levels.size(), read.data());
        for (std::uint64_t v = 0; v <= max; ++v) {
            if (m_ids.DigitOf(channel, read[v][static_cast<std::size_t>(channel)]) != v) {
                m_ids.SetMismatch(channel, true);
            }
        }
    }
}

ColourIdDrawer::Stamp ColourIdDrawer::StampOf(const IdScene& scene) const
{
    // The stamp holds everything the id image depends on: the items' address and count, the range,
    // the edge stop, the matrices, the zoom, the line width and the size. A change in any of these
    // makes Matches false.
    Stamp stamp;
    stamp.items = scene.path.records.items.data();
    stamp.count = scene.path.records.items.size();
    stamp.from = scene.from;
    stamp.to = scene.to;
    stamp.edgeSet = scene.edge.set;
    stamp.edgeMove = scene.edge.move;
    stamp.edgePoint = {scene.edge.point.x, scene.edge.point.y, scene.edge.point.z};
    stamp.modelView = scene.path.modelView;
    stamp.projection = scene.projection;
    stamp.zoom = scene.path.zoom;
    stamp.lineWidth = scene.lineWidth;
    stamp.size = m_size;
    return stamp;
}

bool ColourIdDrawer::Matches(const IdScene& scene) const
{
    return m_drawn && m_fbo != nullptr && m_stamp == StampOf(scene);
}

void ColourIdDrawer::AddLine(const simulate::Point3f& a, const simulate::Point3f& b, const IdColour& colour)
{
    // Each line adds two vertices and two copies of its colour. A full batch of 32768 vertices is
    // drawn at once.
    m_lineVertices.insert(m_lineVertices.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    m_lineColours.insert(m_lineColours.end(), colour.begin(), colour.end());
    m_lineColours.insert(m_lineColours.end(), colour.begin(), colour.end());
    if (m_lineVertices.size() >= kBatchVertices * kVertexFloats) {
        FlushLines();
    }
}

void ColourIdDrawer::AddArc(const nc::PathArc& arc, bool clockwise, float zoom, const IdColour& colour)
{
    // The arc is cut into segments from the unit-circle table at the given zoom. m_points is
    // refilled for each arc.
    simulate::CcwArc(m_circle, CcwSpan(arc, clockwise), zoom, m_points);
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        AddLine(m_points[i - 1], m_points[i], colour);
    }
}

void ColourIdDrawer::FlushLines()
{
    if (m_lineVertices.empty()) {
        return;
    }
    // The client arrays point into the vectors, so they are drawn before the vectors are cleared.
    glVertexPointer(static_cast<GLint>(kVertexFloats), GL_FLOAT, 0, m_lineVertices.data());
    glColorPointer(kChannelCount, GL_FLOAT, 0, m_lineColours.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_lineVertices.size() / kVertexFloats));
    m_lineVertices.clear();
    m_lineColours.clear();
}

void ColourIdDrawer::DrawColorIds(const IdScene& scene, GLuint ownerFramebuffer)
{
    if (m_fbo == nullptr) {
        return;
    }
    const nc::PathRecordsView& records = scene.path.records;
    const std::size_t count = records.items.size();
    // The group size follows the move count unless forced. It is kept for decoding in FindMoveAt.
    m_group = m_forcedGroup ? *m_forcedGroup : m_ids.GroupSize(count);
    m_fbo->bind();
    glPushAttrib(kSavedState);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    plainColourState();
    glLineWidth(m_multisampling ? kMultisampledIdLineWidth : scene.lineWidth);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    simulate::Matrix4 transform = simulate::identityMatrix();
    // The model-view starts from MultiplyItemTransform for scene.from, so the range is drawn under
    // the transform that move has.
    glLoadMatrixf(MultiplyItemTransform(records, scene.from, transform, scene.path.modelView).data());

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    m_lineVertices.reserve(kBatchVertices * kVertexFloats);
    m_lineColours.reserve(kBatchVertices * kChannelCount);
    IdDigits digits{};
    IdColour colour{};
    // Example: with a group of 3, the first three moves that take a place share one id. Broken
    // records and out-of-range transform changes take no place. Every other kind does, even when
    // it draws nothing.
    std::uint64_t left = 0;  // moves still to take the current id
    bool usedUp = false;
    for (std::size_t i = scene.from; i < scene.to && i < count; ++i) {
        if (left == 0) {
            // Once the ids run out, later moves are not drawn, and the edge's partial move gets no
            // id.
            if (!m_ids.Advance(digits)) {
                usedUp = true;  // the moves after the last id cannot be picked
                break;
            }
            left = m_group;
            colour = m_ids.ColourOf(digits);
        }
        const nc::PathItem& item = records.items[i];
        if (isLineKind(item.kind)) {
            if (!holds(records.lines, item.index)) {
                continue;  // a broken record takes no place in the group
            }
            const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
            AddLine({line.startX, line.startY, line.startZ}, {line.endX, line.endY, line.endZ}, colour);
        } else if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
            if (!holds(records.arcs, item.index)) {
                continue;
            }
            AddArc(records.arcs[static_cast<std::size_t>(item.index)], item.kind == nc::kItemCwArc, scene.path.zoom,
                   colour);
        } else if (item.kind == nc::kItemTransformChange) {
            std::optional<std::uint32_t> outOfRange;
            const simulate::Matrix4 m = MultiplyItemTransform(records, static_cast<std::uint32_t>(i), transform,
                                                              scene.path.modelView, &outOfRange);
            if (outOfRange) {
                continue;
            }
            FlushLines();  // the moves so far under the matrix before
            glLoadMatrixf(m.data());
        }
        --left;
    }
    FlushLines();
    glPopClientAttrib();
    // The part of the move a run stopped in, beyond the range: an id of its own.
    if (scene.edge.set && !usedUp && m_ids.Advance(digits)) {
        // Drawn with glColor, because the client colour array has already been popped.
        glColor4fv(m_ids.ColourOf(digits).data());
        m_partial.DrawPartialMoveOutside(scene.path, scene.edge, scene.from, scene.to, transform);
    }
    glPopMatrix();
    glPopAttrib();
    QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, ownerFramebuffer);
    // The stamp is taken only after the drawing is complete, so Matches holds for exactly this
    // image.
    m_stamp = StampOf(scene);
    m_drawn = true;
}

std::uint32_t ColourIdDrawer::FindMoveAt(const IdScene& scene, int x, int y)
{
    // Returns 0 when no move is found. m_lastBlock stays empty unless a block was read.
    m_lastBlock = {};
    if (!Matches(scene)) {
        return 0;
    }
    const int width = m_size.width();
    const int height = m_size.height();
    // Framebuffer rows count upwards from the bottom.
    const int px = static_cast<int>(x * scene.pixelRatio);
    // Example: height 600, y 10, pixel ratio 1 gives row 589.
    const int py = height - 1 - static_cast<int>(y * scene.pixelRatio);
    // The box is clamped to 0..kMaxPickingBoxSize. RingBlock limits the read to the part inside
    // the framebuffer.
    const int box = std::clamp(scene.pickingBox, 0, kMaxPickingBoxSize);
    const PixelBlock block = RingBlock(box, px, py, width, height);
    if (block.Empty()) {
        return 0;
    }
    m_lastBlock = block;
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint previous = 0;
    // The read binding is saved and restored, so the owner's reads are not disturbed.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo->handle());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, m_block.data());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));

    const std::uint64_t moves = scene.path.records.items.size();
    // Multisampled edges mix colours, and groups cover several moves, so in these cases each
    // decoded group is confirmed geometrically. An unconfirmed group lets the scan go on to the
    // next pixel.
    const bool groupForm = m_multisampling || m_group > 1;
    std::uint32_t found = 0;
    ForEachRingPixel(box, px, py, width, height, [&](int bx, int by) {
        const std::size_t at =
            (static_cast<std::size_t>(by - block.y) * static_cast<std::size_t>(block.width) +
             static_cast<std::size_t>(bx - block.x)) * kChannelCount;
        PixelBytes pixel{};
        std::copy_n(&m_block[at], kChannelCount, pixel.begin());
        if (!m_ids.IsHit(pixel)) {
            return false;
        }
        m_pixel = pixel;
        const std::uint64_t id = m_ids.Decode(pixel);
        if (!groupForm) {
            const std::uint64_t number = MoveNumberOfId(id, scene.from, m_group, moves);
            // The single form takes the decoded number as it is, unless the ids call for a
            // geometric confirmation.
            found = number != 0 && m_ids.ConfirmNeeded() ? ConfirmMoveAt(scene, number, x, y)
                                                          : static_cast<std::uint32_t>(number);
            return true;  // the single form decides at the first hit
        }
        if (const std::optional<std::uint64_t> start = GroupStartOfId(id, scene.from, m_group, moves)) {
            found = ConfirmGroupAt(scene, *start, x, y);
        }
        return found != 0;
    });
    return found;
}

std::uint32_t ColourIdDrawer::Confirmed(const IdScene& scene, std::uint64_t transformOf, std::uint64_t first,
                                        std::uint64_t span, int x, int y)
{
    const std::uint64_t moves = scene.path.records.items.size();
    // The lowest move within the span that the selection finds under the mouse. Example: a group
    // of 4 starting at index 20 tests 20..23; a hit at 21 returns 22.
    std::optional<std::uint64_t> hit = m_selection.LowestHit(scene, transformOf, first, first + span - 1, x, y);
    if (!hit && m_ids.ConfirmNeeded()) {
        // The ids the pixel may stand for, as move indices from the program's first move;
        // each index t brings its span t .. t + span - 1, so one pass over lo .. hi + span - 1
        // finds the lowest.
        const IdRange range = m_ids.FallbackRange(m_pixel);
        hit = m_selection.LowestHit(scene, transformOf, range.lo, range.hi + span - 1, x, y);
    }
    // The result is 1-based; a hit beyond the program's moves gives 0.
    if (!hit || *hit + 1 > moves) {
        return 0;
    }
    return static_cast<std::uint32_t>(*hit + 1);
}

std::uint32_t ColourIdDrawer::ConfirmMoveAt(const IdScene& scene, std::uint64_t number, int x, int y)
{
    if (number == 0) {
        return 0;
    }
    // A single move is a span of one, at the index one below its number.
    return Confirmed(scene, number - 1, number - 1, 1, x, y);
}

std::uint32_t ColourIdDrawer::ConfirmGroupAt(const IdScene& scene, std::uint64_t start, int x, int y)
{
    // The span is at least one even when the group size is 0.
    return Confirmed(scene, start, start, std::max<std::uint64_t>(m_group, 1), x, y);
}

}  // namespace toolpath

#include "zmap/cut_kernel.h"

#include "nc/path_transform.h"
#include "platform/usable_cores.h"
#include "zmap/cutter_governor.h"
#include "zmap/stripe_crew.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace zmap {

namespace {

class NullCutRenderer final : public ICutRenderer {
public:
    void addChangedExtent(float, float, float, float) override {}
    void requestFrame() override {}
    void drawFrame(float, float, float) override {}
    void lockGrid() override {}
    void unlockGrid() override {}
};

NullCutRenderer& nullCutRenderer()
{
    static NullCutRenderer renderer;
    return renderer;
}

// Items of one chunk of a run at most: a few hundred moves of a common tool take a
// fraction of a millisecond, which is as long as a cancel or the display waits.
constexpr std::size_t kChunkItems = 256;
// Grid rows a chunk's moves lay about: a wider tool takes fewer items a chunk.
constexpr std::size_t kChunkStampRows = kChunkItems * 41;
// First chunks of a run that the governor is not told of: the helpers' threads start with
// the run, and the lead waits milliseconds for them there on an idle machine as on a busy
// one, which would otherwise halve the cutters twice before the run has begun.
constexpr int kStartingChunks = 2;

// Cutters of a run at most: past this many the helpers' share of each move's own work
// (its geometry, its bands) outweighs the rows they take off the lead (measured with
// tools of 17 to 81 rows on a machine of eight cores).
constexpr int kMaxCutters = 6;
// A run shorter than this many items cuts on one core: it takes a few milliseconds at
// most, and threads save a millisecond of it (2000 moves of a 10 mm tool: 2.0 ms on one
// core, 1.0 ms on six).
constexpr std::size_t kItemsWorthSharing = 2000;

// The cutters that share a run's rows when nothing else is asked: every usable core up to
// a limit, one where threads would not pay (a short run, a small grid).
int sharingCutters(std::size_t items, int gridRows, int stripeRows)
{
    if (items < kItemsWorthSharing) {
        return 1;
    }
    const int cores = static_cast<int>(std::min<unsigned>(platform::usableCores(), kMaxCutters));
    // Each cutter owns two blocks of the grid at least.
    return std::clamp(gridRows / (2 * std::max(stripeRows, 1)), 1, cores);
}

const simulate::UnitCircleTable& fallbackUnitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

}  // namespace

CCutKernel::CCutKernel()
    : m_pi(std::acos(-1.0f)), m_unitCircle(&fallbackUnitCircle()), m_renderer(&nullCutRenderer()),
      m_clock(&steadyPacingClock())
{
}

void CCutKernel::Setup(const KernelSetup& setup)
{
    m_unitCircle = setup.unitCircle ? setup.unitCircle : &fallbackUnitCircle();
    const ToolFootprint& footprint = *setup.footprint;
    m_firstColumns = footprint.rowStarts.data();
    m_lastColumns = footprint.rowEnds.data();
    m_toolRadius = footprint.toolRadius;
    m_profileRadius = footprint.profileRadius;
    m_offsets = footprint.rows.data();
    m_last = footprint.n;
    m_half = footprint.h;
    m_rowLowOffsets.assign(static_cast<std::size_t>(std::max(m_last, 0)) + 1, 0.0f);
    for (int j = 0; j <= m_last && !footprint.rows.empty(); ++j) {
        const int first = std::max(footprint.rowStarts[static_cast<std::size_t>(j)], 0);
        const int last = std::min(footprint.rowEnds[static_cast<std::size_t>(j)], m_last);
        if (first <= last) {
            m_rowLowOffsets[static_cast<std::size_t>(j)] = *std::min_element(m_offsets[j] + first, m_offsets[j] + last + 1);
        }
    }
    m_path = setup.path;
    m_blankMaxX = setup.blankMaxX;
    m_blankMinX = setup.blankMinX;
    m_blankMaxY = setup.blankMaxY;
    m_blankMinY = setup.blankMinY;
    m_blankTop = setup.blankTop;
    m_blankBottom = setup.blankBottom;
    m_cutMaxX = setup.cutMaxX;
    m_cutMinX = setup.cutMinX;
    m_cutMaxY = setup.cutMaxY;
    m_cutMinY = setup.cutMinY;
    m_columns = setup.columns;
    m_rows = setup.rows;
    m_grid = setup.grid;
    m_cell = setup.cellSize;
    m_bottomWatch.setGrid(m_grid, m_columns, m_rows, m_cell, m_half, m_blankBottom);
    m_analyticStamps = setup.analyticStamps;
    m_rampZOffset = setup.rampZOffset;
    SetRefreshInterval(setup.batchSize);
    m_currentItem.store(setup.startItem, std::memory_order_relaxed);
    m_renderer = setup.renderer ? setup.renderer : &nullCutRenderer();
    m_clock = setup.clock ? setup.clock : &steadyPacingClock();
    m_progress = setup.progress;
    m_cutters = setup.cutters;
    m_stripeRows = std::max(setup.stripeRows, 1);
    m_cutterShare = setup.cutterShare;
}

void CCutKernel::SetRefreshInterval(int items)
{
    const int size = std::max(items, 1);
    m_batchSize.store(size, std::memory_order_relaxed);
    m_pacing.store(asksForFrames(size), std::memory_order_relaxed);
}

bool CCutKernel::running() const
{
    if (!m_runFlag.load(std::memory_order_relaxed)) {
        return false;
    }
    return !(m_progress && m_progress->cancelled());
}

int CCutKernel::RoundToCell(float v, int t)
{
    const float d = v - static_cast<float>(t);
    if ((d < 0.0f ? -d : d) < 0.5f) {
        return t;
    }
    return v >= 0.0f ? t + 1 : t - 1;
}

void CCutKernel::SwapFloats(float* a, float* b)
{
    std::swap(*a, *b);
}

void CCutKernel::StartBatchClock()
{
    m_batchStart = m_clock->nowMs();
}

void CCutKernel::PaceBatch()
{
    const std::int64_t pause = m_batchStart - m_clock->nowMs() + 40;
    if (pause > 0) {
        m_clock->sleepMs(pause);
    }
    m_batchStart = m_clock->nowMs();
}

void CCutKernel::lowerSpan(int row, int c0, int c1, float v)
{
    if (row < 0 || row >= m_rows) {
        return;
    }
    c0 = std::max(c0, 0);
    c1 = std::min(c1, m_columns - 1);
    float* __restrict cells = m_grid[row];
    m_cellsVisited += static_cast<std::uint64_t>(std::max(c1 - c0 + 1, 0));
    for (int c = c0; c <= c1; ++c) {
        cells[c] = v < cells[c] ? v : cells[c];
    }
}

namespace {

// Lowers footprint columns [from, to] of a grid row (column k at cells[base + k]) to z plus
// the column's offset, once the trim has passed over the cells already at or below floor;
// returns the cells the stamp covered.
inline std::uint64_t lowerFootprintRun(float* __restrict cells, const float* __restrict offsets, int base, float z,
                                       float floor, int from, int to)
{
    const auto covered = static_cast<std::uint64_t>(std::max(to - from + 1, 0));
    from += base;
    to += base;
    trimRowToCellsAbove(cells, floor, from, to);
    from -= base;
    to -= base;
    for (int k = from; k <= to; ++k) {
        const float v = z + offsets[k];
        float& cell = cells[base + k];
        cell = v < cell ? v : cell;
    }
    return covered;
}

}  // namespace

void CCutKernel::StampAtCell(int col, int row, float z)
{
    const int h = m_half;
    forEachFootprintRow(row, [&](int g, int j, int first, int last) {
        const int k0 = std::max(first, h - col);
        const int k1 = std::min(last, m_columns - 1 - col + h);
        // z plus an offset is no lower than z plus the row's lowest offset.
        const float floor = z + m_rowLowOffsets[static_cast<std::size_t>(j)];
        m_cellsVisited += lowerFootprintRun(m_grid[g], m_offsets[j], col - h, z, floor, k0, k1);
    });
}

void CCutKernel::FindCoveredEnds()
{
    // A level move's prism gives the cell at cross offset c the height z + profile[c], laid
    // after the end stamp's z + offsets[j][k]. Where the profile's entry is below the
    // footprint's, or the same float to the bit, the stamp's value never survives the
    // prism, whatever z (float addition keeps the order), so the stamp may leave the cell.
    const auto covers = [](float profile, float footprint) {
        return profile < footprint || std::memcmp(&profile, &footprint, sizeof profile) == 0;
    };
    m_coveredAlongX = m_offsets != nullptr && m_last > 0;
    m_coveredAlongY = m_coveredAlongX;
    FindOutwardEnds();
    if (!m_coveredAlongX) {
        return;
    }
    const float* profile = m_offsets[m_half];
    for (int j = 0; j <= m_last; ++j) {
        const int first = m_firstColumns[j];
        const int last = m_lastColumns[j];
        if (first < 0 || last < 0) {
            continue;
        }
        for (int k = first; k <= last; ++k) {
            // Along x the footprint row j lies across the move; along y its column k does.
            m_coveredAlongX = m_coveredAlongX && covers(profile[j], m_offsets[j][k]);
            m_coveredAlongY = m_coveredAlongY && covers(profile[k], m_offsets[j][k]);
        }
    }
}

void CCutKernel::FindOutwardEnds()
{
    // Seen from the footprint's centre cell, every cell of it along x (along y) must lie
    // in it with all the cells between, at an offset no lower than theirs: then the stamp
    // at one end of a level move along that axis lays nothing below the other end's stamp
    // beyond that end, and may leave those cells to it.
    m_outwardAlongX = m_offsets != nullptr && m_last > 0;
    m_outwardAlongY = m_outwardAlongX;
    if (!m_outwardAlongX) {
        return;
    }
    const int h = m_half;
    const auto holds = [&](int j, int k) {
        return m_firstColumns[j] >= 0 && m_lastColumns[j] >= 0 && k >= m_firstColumns[j] && k <= m_lastColumns[j];
    };
    // The offset at (j, k) is no lower than at (jn, kn), the cell one step nearer the centre.
    const auto outward = [&](int j, int k, int jn, int kn) { return holds(jn, kn) && m_offsets[jn][kn] <= m_offsets[j][k]; };
    for (int j = 0; j <= m_last; ++j) {
        for (int k = 0; k <= m_last; ++k) {
            if (!holds(j, k)) {
                continue;
            }
            if (k != h) {
                m_outwardAlongX = m_outwardAlongX && outward(j, k, j, k < h ? k + 1 : k - 1);
            }
            if (j != h) {
                m_outwardAlongY = m_outwardAlongY && outward(j, k, j < h ? j + 1 : j - 1, k);
            }
        }
    }
}

void CCutKernel::StampLevelEnd(SweepAxis axis, int col, int row, float z, int walkFirst, int walkLast,
                                EndSides sides)
{
    const bool coveredWalk = axis.alongY ? m_coveredAlongY : m_coveredAlongX;
    const bool outward = axis.alongY ? m_outwardAlongY : m_outwardAlongX;
    // Cells beyond one end of the prism (before walkFirst, after walkLast), or within it.
    const bool lowerBefore = sides.before || !outward;
    const bool lowerWalk = !coveredWalk;
    const bool lowerAfter = sides.after || !outward;
    const int h = m_half;
    forEachFootprintRow(row, [&](int g, int j, int first, int last) {
        const int k0 = std::max(first, h - col);
        const int k1 = std::min(last, m_columns - 1 - col + h);
        float* __restrict cells = m_grid[g];
        const float* __restrict offsets = m_offsets[j];
        const int base = col - h;
        // z plus an offset is no lower than z plus the row's lowest offset.
        const float floor = z + m_rowLowOffsets[static_cast<std::size_t>(j)];
        const auto lower = [&](int from, int to) {
            m_cellsVisited += lowerFootprintRun(cells, offsets, base, z, floor, std::max(from, k0), std::min(to, k1));
        };
        if (axis.alongY) {
            // The whole row lies before, within or after the prism.
            if (g < walkFirst ? lowerBefore : (g > walkLast ? lowerAfter : lowerWalk)) {
                lower(k0, k1);
            }
            return;
        }
        // Along x the prism holds the footprint columns of walk cells [walkFirst, walkLast].
        const int walkK0 = walkFirst - base;
        const int walkK1 = walkLast - base;
        if (lowerBefore && lowerWalk && lowerAfter) {
            lower(k0, k1);
            return;
        }
        if (lowerBefore) {
            lower(k0, walkK0 - 1);
        }
        if (lowerWalk) {
            lower(walkK0, walkK1);
        }
        if (lowerAfter) {
            lower(walkK1 + 1, k1);
        }
    });
}

void CCutKernel::StampAtPoint(float x, float y, float z)
{
    // The corner cell nearest to the point stands where StampAtCell's col - h would.
    const int cornerCol = Round(x / m_cell);
    const int cornerRow = Round(y / m_cell);
    StampAtCell(cornerCol + m_half, cornerRow + m_half, z);
}

void CCutKernel::BuildDiscRowWidths(std::vector<int>& widths) const
{
    BuildDiscRowWidths(widths, m_toolRadius);
}

void CCutKernel::BuildDiscRowWidths(std::vector<int>& widths, float radius) const
{
    widths.assign(static_cast<std::size_t>(m_last) + 1, 0);
    const float r2 = radius * radius;
    for (int i = 0; i <= m_half; ++i) {
        const float d = static_cast<float>(i - m_half) * m_cell;
        int value = 0;
        if (!(r2 - d * d < 0.0f)) {
            value = static_cast<int>(std::sqrt(r2 - d * d) / m_cell) - m_half / 2;
        }
        widths[static_cast<std::size_t>(i)] = value;
        widths[static_cast<std::size_t>(m_last - i)] = value;
    }
}

void CCutKernel::BuildDiscHalfWidths(std::vector<float>& halfWidths) const
{
    BuildDiscHalfWidths(halfWidths, m_toolRadius);
}

void CCutKernel::BuildDiscHalfWidths(std::vector<float>& halfWidths, float radius) const
{
    halfWidths.assign(static_cast<std::size_t>(m_last) + 1, 0.0f);
    const float r2 = radius * radius;
    for (int i = 0; i <= m_last; ++i) {
        const float d = static_cast<float>(i) * m_cell - static_cast<float>(m_half) * m_cell;
        halfWidths[static_cast<std::size_t>(i)] = r2 - d * d < 0.0f ? 0.0f : std::sqrt(r2 - d * d);
    }
}

void CCutKernel::CutLineItem(const nc::PathLine& line, float offsetX, float offsetY)
{
    const float x0 = line.startX + offsetX;
    const float y0 = line.startY + offsetY;
    const float x1 = line.endX + offsetX;
    const float y1 = line.endY + offsetY;
    const float z0 = line.startZ;
    const float z1 = line.endZ;
    if (z0 < m_blankTop || z1 < m_blankTop) {
        m_renderer->addChangedExtent(x0, x1, y0, y1);
    }
    CutSegment(x0, y0, z0, x1, y1, z1);
    if (z0 < m_blankBottom || z1 < m_blankBottom) {
        m_bottomWatch.mark(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
        m_renderer->requestFrame();
    }
}

void CCutKernel::CutArcItem(const nc::PathArc& arc, bool clockwise, float offsetX, float offsetY)
{
    CutArc(arc, clockwise, offsetX, offsetY);
    float xa = clockwise ? arc.endX : arc.startX;
    float xb = clockwise ? arc.startX : arc.endX;
    float ya = clockwise ? arc.endY : arc.startY;
    float yb = clockwise ? arc.startY : arc.endY;
    if (arc.plane == nc::kPlaneZX || arc.plane == nc::kPlaneYZ) {
        // Seen from above the arc lies between the x (or y) its circle reaches.
        const bool alongX = arc.plane == nc::kPlaneZX;
        const float c = alongX ? arc.centreX : arc.centreY;
        const float r = AbsFloat(arc.radius);
        (alongX ? xa : ya) = c - r;
        (alongX ? xb : yb) = c + r;
    } else {
        GrowArcBox(&xa, &xb, &ya, &yb, arc.centreX, arc.centreY, arc.radius);
    }
    ReportMoveBox({std::min(xa, xb) + offsetX, std::max(xa, xb) + offsetX, std::min(ya, yb) + offsetY,
                   std::max(ya, yb) + offsetY, std::min(arc.startZ, arc.endZ), false});
}

void CCutKernel::CutTransformedArcItem(const nc::PathArc& arc, bool clockwise, const nc::PathMatrix& toWorld,
                                       float offsetX, float offsetY)
{
    ReportMoveBox(CutTransformedArc(arc, clockwise, toWorld, offsetX, offsetY));
}

void CCutKernel::ReportMoveBox(const MoveBox& box)
{
    if (!box.empty && box.lowZ < m_blankTop) {
        m_renderer->addChangedExtent(box.minX, box.maxX, box.minY, box.maxY);
        if (box.lowZ < m_blankBottom) {
            m_bottomWatch.mark(box.minX, box.maxX, box.minY, box.maxY);
            m_renderer->requestFrame();
        }
    }
}

std::vector<std::unique_ptr<CCutKernel>> CCutKernel::MakeStripeHelpers(unsigned item) const
{
    const int cutters = m_cutters > 0 ? m_cutters : sharingCutters(m_path.items.size() - item, m_rows, m_stripeRows);
    std::vector<std::unique_ptr<CCutKernel>> helpers;
    for (int index = 1; index < cutters; ++index) {
        std::unique_ptr<CCutKernel> helper = MakeStripeHelper();
        if (!helper) {
            return {};  // this kind cuts on one core, or a helper's tables could not be had
        }
        helpers.push_back(std::move(helper));
    }
    return helpers;
}

void CCutKernel::CutItem(const nc::PathItem& entry, const RecordOffsets& offsets, ToolPlace& place)
{
    // A record index beyond its array is passed over like an unknown item.
    const auto index = static_cast<unsigned>(entry.index);
    switch (entry.kind) {
    case nc::kItemRapid:
    case nc::kItemFeed:
        if (entry.index >= 0 && index < m_path.lines.size()) {
            const nc::PathLine& recorded = m_path.lines[index];
            const nc::PathMatrix* transform = nc::transformOf(m_path, entry);
            const nc::PathLine line = transform ? nc::toWorld(*transform, recorded) : recorded;
            CutLineItem(line, offsets.offsetX, offsets.offsetY);
            place = {true, line.endX, line.endY, line.endZ};
        }
        break;
    case nc::kItemCycleFeed:
        if (entry.index >= 0 && index < m_path.lines.size()) {
            const nc::PathLine& leg = m_path.lines[index];
            const nc::PathMatrix* transform = nc::transformOf(m_path, entry);
            const nc::WorldPoint bottom =
                transform ? nc::toWorld(*transform, leg.endX, leg.endY, leg.endZ) : nc::WorldPoint{leg.endX, leg.endY, leg.endZ};
            const float x = bottom.x + offsets.offsetX;
            const float y = bottom.y + offsets.offsetY;
            CutPoint(x, y, bottom.z);
            if (bottom.z < m_blankTop) {
                m_renderer->addChangedExtent(x, x, y, y);
            }
            if (bottom.z < m_blankBottom) {
                m_bottomWatch.mark(x, x, y, y);
                m_renderer->requestFrame();
            }
            place = {true, bottom.x, bottom.y, bottom.z};
        }
        break;
    case nc::kItemCwArc:
    case nc::kItemCcwArc:
        if (entry.index >= 0 && index < m_path.arcs.size()) {
            const nc::PathArc& recorded = m_path.arcs[index];
            const bool clockwise = entry.kind == nc::kItemCwArc;
            const nc::PathMatrix* transform = nc::transformOf(m_path, entry);
            if (!transform) {
                CutArcItem(recorded, clockwise, offsets.offsetX, offsets.offsetY);
                place = {true, recorded.endX, recorded.endY, recorded.endZ};
            } else if (const std::optional<nc::PathArc> world = nc::toWorldArc(*transform, recorded)) {
                CutArcItem(*world, clockwise, offsets.offsetX, offsets.offsetY);
                place = {true, world->endX, world->endY, world->endZ};
            } else {
                CutTransformedArcItem(recorded, clockwise, *transform, offsets.offsetX, offsets.offsetY);
                const nc::WorldPoint end = nc::toWorld(*transform, recorded.endX, recorded.endY, recorded.endZ);
                place = {true, end.x, end.y, end.z};
            }
        }
        break;
    default:
        break;  // tool changes end a chunk before they come
    }
}

void CCutKernel::CutStripe(unsigned first, unsigned end, const RowStripes& stripes)
{
    m_stripes = stripes;
    const RecordOffsets offsets = recordOffsets();
    ToolPlace place;
    for (unsigned item = first; item < end; ++item) {
        CutItem(m_path.items[item], offsets, place);
    }
}

int CCutKernel::CutPath()
{
    StartBatchClock();
    m_positionReported = m_batchStart;
    const unsigned item = m_currentItem.load(std::memory_order_relaxed);
    if (item >= m_path.items.size()) {
        return kCutEndOfPath;
    }
    CStripeCrew crew(MakeStripeHelpers(item), m_stripeRows);
    // Every row again once the run ends, however it ends (the gouge check stamps directly).
    struct StripesBack {
        RowStripes& stripes;
        ~StripesBack() { stripes = RowStripes(); }
    } stripesBack{m_stripes};
    const int code = CutChunks(item, crew);
    m_cellsVisited += crew.finish();
    return code;
}

int CCutKernel::CutChunks(unsigned item, CStripeCrew& crew)
{
    const RecordOffsets offsets = recordOffsets();
    const std::size_t count = m_path.items.size();
    const std::size_t chunkItems =
        std::clamp<std::size_t>(kChunkStampRows / static_cast<std::size_t>(std::max(m_last + 1, 1)), 1, kChunkItems);
    ToolPlace place;
    // The chunk before ended where its batch did (the batch may have changed since).
    bool batchEnded = false;
    // A run asked for a number of cutters keeps them all; one left to this machine fields
    // fewer while the machine is busy.
    CutterGovernor governor(crew.cutters());
    const bool governed = m_cutters <= 0;
    ICutterShare& share = governed && m_cutterShare ? *m_cutterShare : governor;
    int startingChunks = kStartingChunks;
    for (;;) {
        if (!running()) {
            return kCutStopped;
        }
        std::size_t end = std::min(count, item + chunkItems);
        std::size_t batchEnd = 0;  // none
        if (m_pacing.load(std::memory_order_relaxed)) {
            const auto batch = static_cast<unsigned>(m_batchSize.load(std::memory_order_relaxed));
            if (item % batch == 0 || batchEnded) {
                PaceBatch();
                if (place.known) {
                    m_renderer->drawFrame(place.x, place.y, place.z);
                }
            }
            // A frame comes only at the start of a chunk.
            batchEnd = (static_cast<std::size_t>(item) / batch + 1) * batch;
            end = std::min(end, batchEnd);
        }
        // A tool change ends the chunk before it, and the run when the chunk would start there.
        for (std::size_t i = item; i < end; ++i) {
            if (m_path.items[i].kind == nc::kItemToolChange) {
                end = i;
                break;
            }
        }
        if (end == item) {
            return kCutToolChange;
        }
        batchEnded = end == batchEnd;
        {
            GridLock lock(*m_renderer);
            const int active = std::clamp(share.active(), 1, crew.cutters());
            m_stripes = crew.leadStripes(active);
            crew.handOut(item, static_cast<unsigned>(end), active, *this);
            const auto started = std::chrono::steady_clock::now();
            for (std::size_t i = item; i < end; ++i) {
                CutItem(m_path.items[i], offsets, place);
            }
            const auto cut = std::chrono::steady_clock::now();
            crew.waitForChunk();
            m_bottomWatch.look();
            if (startingChunks > 0) {
                --startingChunks;
            } else if (governed) {
                share.chunkDone(cut - started, std::chrono::steady_clock::now() - cut);
            }
        }
        item = static_cast<unsigned>(end);
        m_currentItem.store(item, std::memory_order_relaxed);
        if (item >= count) {
            return kCutEndOfPath;
        }
        if (const std::int64_t now = m_clock->nowMs(); now - m_positionReported >= kPositionReportMs) {
            m_positionReported = now;
            m_renderer->positionReached();
        }
    }
}

}  // namespace zmap

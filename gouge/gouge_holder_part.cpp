#include "gouge/gouge_holder_part.h"

#include "gouge/gouge_check_model.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/taper_cut_kernel.h"
#include "zmap/tool_shape.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace gouge {

// The kernel of a part's shape, with its rows dealt by the part.
class PartKernel {
public:
    virtual ~PartKernel() = default;
    virtual zmap::CCutKernel& kernel() = 0;
    virtual void UseRows(const zmap::RowStripes& stripes, float* const* rows) = 0;
    // The kernel's setup and tables; false when the tables cannot be had.
    virtual bool Build(const zmap::KernelSetup& setup) = 0;
};

namespace {

// How far a profile's cells beyond the part stand above its top, as the tools' have it.
constexpr float kAboveTop = 10.0f;

template <class Kernel>
class ShapeKernel final : public PartKernel, public Kernel {
public:
    zmap::CCutKernel& kernel() override { return *this; }
    void UseRows(const zmap::RowStripes& stripes, float* const* rows) override
    {
        this->m_stripes = stripes;
        this->m_grid = rows;
    }
    bool Build(const zmap::KernelSetup& setup) override
    {
        Kernel::Setup(setup);
        return Kernel::BuildTables();
    }
};

// The part's numbers: bottom and top radius before growing, cone height and length.
struct PartSize {
    float bottomRadius;
    float topRadius;
    float coneHeight;
    float length;
};

PartSize partSize(const std::array<std::string, 4>& dims)
{
    return {zmap::parseDimension(dims[tools::cone::BottomDiameter]) / 2.0f,
            zmap::parseDimension(dims[tools::cone::TopDiameter]) / 2.0f,
            zmap::parseDimension(dims[tools::cone::ConeHeight]), zmap::parseDimension(dims[tools::cone::TotalLength])};
}

// The cone's profile: 0 over the bottom disc, rising by 1 / slope per unit of radius up to
// the top radius, `cap` beyond it. False when memory runs out.
bool buildConeProfile(zmap::ToolFootprint& profile, int n, float cell, float bottom, float top, float slope,
                      float cap)
{
    const auto side = static_cast<std::size_t>(n) + 1;
    profile.clear();
    try {
        profile.offsets.assign(side * side, 0.0f);
        profile.rows.resize(side);
        profile.rowStarts.assign(side, -1);
        profile.rowEnds.assign(side, -1);
    } catch (const std::bad_alloc&) {
        profile.clear();
        return false;
    }
    profile.n = n;
    profile.h = n / 2;
    profile.cellSize = cell;
    profile.toolRadius = bottom;
    profile.topRadius = top;
    profile.angleTangent = slope;
    for (int i = 0; i <= n; ++i) {
        float* row = profile.offsets.data() + static_cast<std::size_t>(i) * side;
        profile.rows[static_cast<std::size_t>(i)] = row;
        for (int j = 0; j <= n; ++j) {
            const auto di = static_cast<float>(i - n / 2);
            const auto dj = static_cast<float>(j - n / 2);
            const float d = cell * std::sqrt(di * di + dj * dj);
            if (d > top) {
                row[j] = cap;
                continue;
            }
            row[j] = d <= bottom ? 0.0f : (d - bottom) / slope;
            auto& first = profile.rowStarts[static_cast<std::size_t>(i)];
            first = first < 0 ? j : first;
            profile.rowEnds[static_cast<std::size_t>(i)] = j;
        }
    }
    return true;
}

}  // namespace

CGougeHolderPart::CGougeHolderPart(CGougeCheckModel* model, HolderPartKind kind) : m_pModel(model), m_PartKind(kind)
{
}

CGougeHolderPart::~CGougeHolderPart() = default;

int CGougeHolderPart::Setup()
{
    m_kernel.reset();
    m_profile.clear();
    m_refusal = SweepRefusal::NoShape;
    if (m_pModel == nullptr) {
        return 0;
    }
    const SweepContext context = m_pModel->sweepContext();
    if (context.tool == nullptr) {
        return 0;
    }
    const tools::ToolRecord& tool = *context.tool;
    const float s = context.safetyDistance;
    const float toolLength = zmap::parseDimension(tool.toolDims[tools::dim::Length]);
    const PartSize size = partSize(m_PartKind == kShankPart ? tool.shankDims : tool.holderDims);
    if (m_PartKind == kShankPart) {
        m_BaseZ = toolLength - s;
    } else {
        const float shankLength = zmap::parseDimension(tool.shankDims[tools::cone::TotalLength]);
        m_BaseZ = toolLength + std::max(shankLength, 0.0f) - s;
    }
    const float rb = size.bottomRadius + s;
    const float rt = size.topRadius + s;
    const float g = size.coneHeight + s;
    // From below only a widening cone with a height shows its flank; any other part stands
    // at its widest radius from its bottom up.
    m_straight = !(rt > rb && g > 0.0f);
    m_topRadius = std::max(rb, rt);
    m_bottomRadius = m_straight ? m_topRadius : rb;
    const float h = context.cellSize;
    const int n = zmap::footprintSteps(2.0f * m_topRadius, h);
    if (n <= 0) {
        return 0;
    }
    m_refusal = SweepRefusal::OutOfMemory;
    if (zmap::footprintBytes(n) > zmap::kFootprintByteLimit) {
        return 0;
    }
    // The part's top above the tool tip; the profile's cells beyond the part stand above it.
    const float top = size.length + m_BaseZ + s;
    bool profiled = false;
    if (m_straight) {
        profiled = zmap::buildToolFootprintAtCell(zmap::flatTool(2.0f * m_topRadius, top), h, m_profile);
        m_kernel = std::make_unique<ShapeKernel<zmap::CFlatCutKernel>>();
    } else {
        profiled = buildConeProfile(m_profile, n, h, rb, rt, (rt - rb) / g, top + kAboveTop);
        m_kernel = std::make_unique<ShapeKernel<zmap::CTaperCutKernel>>();
    }
    if (!profiled || !m_kernel->Build(kernelSetupFor(context, m_profile))) {
        m_kernel.reset();
        return 0;
    }
    m_frame = {context.gridMinX, context.gridMinY, m_BaseZ, context.tolerance, context.partTopZ};
    m_path = context.path;
    m_refusal = SweepRefusal::None;
    return n / 2;
}

bool CGougeHolderPart::Sweep(int index)
{
    return m_kernel != nullptr &&
           sweepItem(m_kernel->kernel(), m_path, index, m_frame, true,
                     [this](float x1, float x2, float y1, float y2) { m_pModel->MarkSweptBox(x1, x2, y1, y2); });
}

bool CGougeHolderPart::SweepUnmarked(int index)
{
    return m_kernel != nullptr &&
           sweepItem(m_kernel->kernel(), m_path, index, m_frame, false, [](float, float, float, float) {});
}

void CGougeHolderPart::UseRows(const zmap::RowStripes& stripes, float* const* rows)
{
    if (m_kernel != nullptr) {
        m_kernel->UseRows(stripes, rows);
    }
}

void CGougeHolderPart::ForgetResetCells()
{
    if (m_kernel != nullptr) {
        m_kernel->kernel().ForgetLoweredCells();
    }
}

}  // namespace gouge

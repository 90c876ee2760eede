#include "gouge/gouge_holder_part.h"

#include "gouge/gouge_check_model.h"
#include "zmap/tool_shape.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace gouge {

namespace {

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

}  // namespace

int CGougeHolderPart::Setup()
{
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
    float rt = std::max(size.topRadius + s, rb);
    const int n = zmap::footprintSteps(2.0f * rt, context.cellSize);
    if (n <= 0 || zmap::footprintBytes(n) > zmap::kFootprintByteLimit) {
        return 0;
    }
    const float g = size.coneHeight + s;
    float slope = 0.0f;  // radial growth per unit of height
    if (rt - rb > 0.0f && g != 0.0f) {
        slope = (rt - rb) / g;
    } else {
        rt = rb;
    }
    const auto side = static_cast<std::size_t>(n) + 1;
    m_profile.clear();
    try {
        m_profile.offsets.assign(side * side, 0.0f);
        m_profile.rows.resize(side);
        m_profile.rowStarts.assign(side, -1);
        m_profile.rowEnds.assign(side, -1);
    } catch (const std::bad_alloc&) {
        m_profile.clear();
        return 0;
    }
    m_profile.n = n;
    m_profile.h = n / 2;
    m_profile.cellSize = context.cellSize;
    m_profile.toolRadius = rb;
    m_profile.topRadius = rt;
    m_profile.angleTangent = slope;
    const float cap = size.length + m_BaseZ + s + 10.0f;
    const float h = context.cellSize;
    for (int i = 0; i <= n; ++i) {
        float* row = m_profile.offsets.data() + static_cast<std::size_t>(i) * side;
        m_profile.rows[static_cast<std::size_t>(i)] = row;
        for (int j = 0; j <= n; ++j) {
            const auto di = static_cast<float>(i - n / 2);
            const auto dj = static_cast<float>(j - n / 2);
            const float d = h * std::sqrt(di * di + dj * dj);
            if (d > rt || slope == 0.0f) {
                row[j] = cap;
                continue;
            }
            row[j] = d <= rb ? 0.0f : (d - rb) / slope;
            auto& first = m_profile.rowStarts[static_cast<std::size_t>(i)];
            first = first < 0 ? j : first;
            m_profile.rowEnds[static_cast<std::size_t>(i)] = j;
        }
    }
    if (slope == 0.0f) {
        return 0;
    }
    CTaperCutKernel::Setup(kernelSetupFor(context, m_profile));
    m_frame = {context.gridMinX, context.gridMinY, m_BaseZ, context.tolerance, context.partTopZ};
    if (!BuildTables()) {
        return 0;
    }
    return n / 2;
}

bool CGougeHolderPart::Sweep(int index)
{
    return sweepItem(*this, m_path, index, m_frame, true,
                     [this](float x1, float x2, float y1, float y2) { m_pModel->MarkSweptBox(x1, x2, y1, y2); });
}

bool CGougeHolderPart::SweepUnmarked(int index)
{
    return sweepItem(*this, m_path, index, m_frame, false, [](float, float, float, float) {});
}

}  // namespace gouge

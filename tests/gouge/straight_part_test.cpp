// Straight shanks and holders (and a cone beside them) checked against a sampler of the
// test's own: every move walked in steps of a tenth of a cell, the part's lowest surface
// at each step compared with the boxes standing on a plate. Item by item and over the
// whole path, the engine finds the collisions the sampler finds and no others.

#include "tests/gouge/check_fixture.h"

#include "platform/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using gougetest::arcRecord;
using gougetest::Box;
using gougetest::CheckProgram;
using gougetest::checkInput;
using gougetest::checkSetting;

constexpr float kCell = 0.5f;
// The sampler is sure of a hit only when the part still hits shrunk by this much on every
// side, and of a miss only when it still misses grown by it: closer moves are the
// raster's and the kernels' chords' to decide.
constexpr float kSure = 2.0f * kCell;
constexpr float kPi = std::numbers::pi_v<float>;

// A shank or holder as seen from below: its bottom `base` above the tool tip, a bottom
// disc of radius `bottom`, and a flank out to radius `top`, reached `rise` above the base
// (a straight part has bottom == top).
struct Profile {
    float base;
    float bottom;
    float top;
    float rise;

    // The height of the lowest surface above the tool tip at distance d from the axis,
    // the part grown by `grow` on every side (shrunk when negative); none beyond it.
    std::optional<float> lowest(float d, float grow) const
    {
        const float inPart = d - grow;
        if (inPart > top) {
            return std::nullopt;
        }
        const float flank = top > bottom ? std::max(inPart - bottom, 0.0f) * rise / (top - bottom) : 0.0f;
        return base + flank - grow;
    }
};

const std::vector<Box> kBoxes{{-30, -30, -20, -20, 24}, {5, -5, 15, 5, 40}, {25, 20, 35, 30, 55}};
constexpr float kPlateHalf = 60.0f;

float distanceToBox(float x, float y, const Box& b)
{
    const float dx = std::max({b.x0 - x, 0.0f, x - b.x1});
    const float dy = std::max({b.y0 - y, 0.0f, y - b.y1});
    return std::hypot(dx, dy);
}

struct TipPoint {
    float x, y, z;
};

// The tool tip's positions along an item, a tenth of a cell apart (lines and
// counter-clockwise arcs in the XY plane).
std::vector<TipPoint> tipPoints(const zmaptest::ProgramRecords& r, const nc::PathItem& item)
{
    std::vector<TipPoint> points;
    const auto walk = [&points](float length, auto&& at) {
        const int steps = std::max(1, static_cast<int>(std::ceil(length / (kCell / 10.0f))));
        for (int k = 0; k <= steps; ++k) {
            points.push_back(at(static_cast<float>(k) / static_cast<float>(steps)));
        }
    };
    if (item.kind == nc::kItemCcwArc) {
        const nc::PathArc& a = r.arcs[static_cast<std::size_t>(item.index)];
        walk(a.radius * (a.endAngle - a.startAngle), [&a](float t) {
            const float angle = a.startAngle + t * (a.endAngle - a.startAngle);
            return TipPoint{a.centreX + a.radius * std::cos(angle), a.centreY + a.radius * std::sin(angle),
                            a.startZ + t * (a.endZ - a.startZ)};
        });
    } else {
        const nc::PathLine& l = r.lines[static_cast<std::size_t>(item.index)];
        walk(std::hypot(l.endX - l.startX, l.endY - l.startY), [&l](float t) {
            return TipPoint{l.startX + t * (l.endX - l.startX), l.startY + t * (l.endY - l.startY),
                            l.startZ + t * (l.endZ - l.startZ)};
        });
    }
    return points;
}

bool hitsAnywhere(const std::vector<TipPoint>& points, const Profile& part, float grow)
{
    return std::any_of(points.begin(), points.end(), [&](const TipPoint& p) {
        return std::any_of(kBoxes.begin(), kBoxes.end(), [&](const Box& b) {
            const std::optional<float> low = part.lowest(distanceToBox(p.x, p.y, b), grow);
            return low && p.z + *low < b.top;
        });
    });
}

enum class Verdict { Hit, Miss, Unsure };

Verdict sample(const zmaptest::ProgramRecords& r, const nc::PathItem& item, const Profile& part)
{
    const std::vector<TipPoint> points = tipPoints(r, item);
    if (hitsAnywhere(points, part, -kSure)) {
        return Verdict::Hit;
    }
    return hitsAnywhere(points, part, kSure) ? Verdict::Unsure : Verdict::Miss;
}

// Lines across the boxes at several heights and in several directions, a ramp, level arcs
// and a helix.
CheckProgram crossings()
{
    CheckProgram p;
    auto& r = p.records;
    for (const float z : {2.0f, 6.0f, 12.0f, 18.0f}) {
        for (const float y : {-36.0f, -25.0f, -12.0f, 0.0f, 12.0f, 25.0f, 40.0f}) {
            r.line(-50, y, z, 50, y, z);
        }
    }
    for (const float z : {4.0f, 10.0f}) {
        for (const float x : {-25.0f, 0.0f, 30.0f}) {
            r.line(x, -50, z, x, 50, z);
        }
        r.line(-50, -50, z - 1, 50, 50, z - 1);
    }
    r.line(-50, 0, 20, 50, 0, 0);
    r.arc(arcRecord(10, 0, 18, 0, kPi, 5, 5), false);
    r.arc(arcRecord(-25, -25, 12, 0, 1.5f * kPi, 8, 8), false);
    r.arc(arcRecord(30, 25, 15, 0, kPi, 5, 20), false);
    return p;
}

struct Case {
    const char* name;
    bool shank;  // the shank checked, else the holder
    std::array<std::string, 4> shankDims;
    std::array<std::string, 4> holderDims;
    double safety;
    Profile part;  // the checked part as the sampler sees it
};

// Tool D10 L15; the holder stands on the shank's length.
const Case kCases[] = {
    // ∅12 grown by 1: radius 7 from 15 - 1 up.
    {"straight shank", true, {"12", "12", "5", "20"}, {"40", "30", "10", "40"}, 1.0, {14, 7, 7, 0}},
    // ∅30 grown by 1: radius 16 from 15 + 20 - 1 up.
    {"straight holder", false, {"12", "12", "5", "20"}, {"30", "30", "10", "40"}, 1.0, {34, 16, 16, 0}},
    // ∅14 at the bottom, ∅10 on top: from below a cylinder of radius 7.
    {"shank narrowing upwards", true, {"10", "14", "5", "20"}, {"40", "30", "10", "40"}, 0.0, {15, 7, 7, 0}},
    // ∅30 to ∅40 over no height: a cylinder of radius 20 from 35 up.
    {"holder without cone height", false, {"12", "12", "5", "20"}, {"40", "30", "0", "40"}, 0.0, {35, 20, 20, 0}},
    // ∅12 widening to ∅24 over 10.
    {"cone shank", true, {"24", "12", "10", "20"}, {"40", "30", "10", "40"}, 0.0, {15, 6, 12, 10}},
};

tools::ToolRecord caseTool(const Case& c)
{
    tools::ToolRecord tool = gougetest::flatTool("10", "15");
    tool.shankDims = c.shankDims;
    tool.holderDims = c.holderDims;
    return tool;
}

gouge::OverCutSetting caseSetting(const Case& c)
{
    return checkSetting(kCell, false, c.shank, !c.shank, c.safety);
}

TEST(StraightParts, EachItemCollidesWhereTheSamplerSaysItDoes)
{
    auto plate = gougetest::plateWithBoxes(kPlateHalf, {kBoxes[0], kBoxes[1], kBoxes[2]});
    const CheckProgram program = crossings();
    const std::vector<tools::ToolRecord> none;
    const int items = static_cast<int>(program.records.items.size());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(program, *plate, caseTool(c), none, caseSetting(c))));
        EXPECT_TRUE(prompt.entries().empty());
        const std::uint8_t bit = c.shank ? gouge::kShankHit : gouge::kHolderHit;
        int hits = 0;
        int misses = 0;
        for (int i = 0; i < items; ++i) {
            const bool found = (model.CheckItem(i) & bit) != 0;
            switch (sample(program.records, program.records.items[static_cast<std::size_t>(i)], c.part)) {
            case Verdict::Hit:
                ++hits;
                EXPECT_TRUE(found) << "item " << i;
                break;
            case Verdict::Miss:
                ++misses;
                EXPECT_FALSE(found) << "item " << i;
                break;
            case Verdict::Unsure: break;
            }
        }
        // Both kinds of move are there to compare.
        EXPECT_GE(hits, 5);
        EXPECT_GE(misses, 5);
    }
}

TEST(StraightParts, TheFastCheckFindsACollisionOnlyWhereTheSamplerDoes)
{
    auto plate = gougetest::plateWithBoxes(kPlateHalf, {kBoxes[0], kBoxes[1], kBoxes[2]});
    const CheckProgram program = crossings();
    const std::vector<tools::ToolRecord> none;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The whole program, and only its moves the sampler is sure miss.
        CheckProgram clear;
        for (const nc::PathItem& item : program.records.items) {
            if (sample(program.records, item, c.part) != Verdict::Miss) {
                continue;
            }
            if (item.kind == nc::kItemCcwArc) {
                clear.records.arc(program.records.arcs[static_cast<std::size_t>(item.index)], false);
            } else {
                const nc::PathLine& l = program.records.lines[static_cast<std::size_t>(item.index)];
                clear.records.line(l.startX, l.startY, l.startZ, l.endX, l.endY, l.endZ);
            }
        }
        ASSERT_FALSE(clear.records.items.empty());
        for (const CheckProgram* checked : std::initializer_list<const CheckProgram*>{&program, &clear}) {
            testsupport::RecordingPrompt prompt;
            gouge::CGougeCheckModel model(prompt);
            auto input = checkInput(*checked, *plate, caseTool(c), none, caseSetting(c));
            // The raster of the whole program for both: the clear moves' own extent is smaller.
            input.fPathMaxX = input.fPathMaxY = 50.0f;
            input.fPathMinX = input.fPathMinY = -50.0f;
            ASSERT_TRUE(model.Prepare(input));
            platform::NullProgress progress;
            const gouge::WholePathResult result = model.CheckWholePath(0, progress, 1);
            const bool found = c.shank ? result.shankHit : result.holderHit;
            EXPECT_EQ(found, checked == &program) << (checked == &program ? "whole program" : "clear moves");
        }
    }
}

}  // namespace

/*
 * Holds the checking run's plain decisions and texts. These are why a check may not start, which
 * listed tool a number names, where the whole-path check starts, and the two text columns of the
 * result box. Both result builders walk the same table of checks and skip checks that are off, so
 * labels and values come out one line each, in the same order.
 */
#include "toolpath/checking_run.h"

#include "numtext/read_out.h"
#include "platform/number_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace toolpath {
namespace {

constexpr int kGougeDecimals = 4;
constexpr const char* kComplete = "检查完成";
constexpr const char* kStopped = "检查中途停止";
constexpr const char* kYes = "有";
constexpr const char* kNo = "无";
constexpr const char* kLineFeed = "\n";

// The checks in the order the texts list them: whether on, the run's label, the fast
// check's label.
struct KindTexts {
    // A pointer to the setting's on flag, so one loop serves all three checks.
    std::int32_t gouge::OverCutSetting::*on;
    const char* runLabel;
    const char* pathLabel;
};
constexpr std::array<KindTexts, 3> kKinds{{
    {&gouge::OverCutSetting::bCheckGouge, "发生过切的刀轨数: ", "发生刀具过切:"},
    {&gouge::OverCutSetting::bCheckShank, "发生刀柄碰撞的刀轨数: ", "发生刀柄碰撞:"},
    {&gouge::OverCutSetting::bCheckHolder, "发生夹头碰撞的刀轨数: ", "发生夹头碰撞:"},
}};

// The integer at the start of a text as atoi reads it; none without digits.
std::optional<long long> leadingInteger(std::string_view text)
{
    // The scanner gives the offset of the first digit and the sign, and from_chars then reads the
    // digits alone.
    const platform::NumberStart start = platform::scanNumberStart(text);
    long long value = 0;
    const char* first = text.data() + start.digits;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // No digits, or a value too large for long long, gives nothing.
    if (end == first || error != std::errc()) {
        return std::nullopt;
    }
    return start.negative ? -value : value;
}

}  // namespace

std::string_view toolChangeMessage(ToolChangeResult result)
{
    switch (result) {
    case ToolChangeResult::NotListed: return "刀具列表中没有定义相应刀具，换刀失败!";
    case ToolChangeResult::NotSolid: return "不能定义非实体刀具，换刀失败!";
    case ToolChangeResult::Refused: return "刀具参数错误，换刀失败!";
    // None, and any other value, give an empty text.
    default: return {};
    }
}

std::optional<std::string_view> checkRefusal(const gouge::OverCutSetting& setting, std::size_t partTriangles,
                                             const tools::ToolRecord& tool, int toolKind, bool shankAndHolder)
{
    // The checks run in this order, so a missing choice of check is reported even when there is
    // also no part.
    if (setting.bCheckGouge == 0 && setting.bCheckShank == 0 && setting.bCheckHolder == 0) {
        return "请选择检查项目";
    }
    if (partTriangles == 0) {
        return "过切碰撞检查必须导入零件实体";
    }
    // A kind outside None to Chamfer is a definition error; a kind in that range but below
    // Cylinder is not solid.
    if (toolKind < tools::kind::None || toolKind > tools::kind::Chamfer) {
        return "刀具定义错误";
    }
    if (toolKind < tools::kind::Cylinder) {
        return kNotSolidToolText;
    }
    // Without shankAndHolder, the shank and holder definitions are not looked at.
    if (!shankAndHolder) {
        return std::nullopt;
    }
    if (setting.bCheckShank != 0 && tool.shankDefined == 0) {
        return "刀柄碰撞检查，必须定义刀柄";
    }
    if (setting.bCheckHolder != 0 && tool.holderDefined == 0) {
        return "夹头碰撞检查，必须定义夹头";
    }
    return std::nullopt;
}

const tools::ToolRecord* findListedTool(const std::vector<tools::ToolRecord>& list, int number)
{
    const auto found = std::find_if(list.begin(), list.end(), [number](const tools::ToolRecord& tool) {
        // A number text without digits reads as 0, as it always has.
        return leadingInteger(tool.number).value_or(0) == number;
    });
    return found != list.end() ? &*found : nullptr;
}

std::string_view endedText(bool complete) { return complete ? kComplete : kStopped; }

CheckTexts checkRunTexts(const CheckRunOutcome& outcome, const gouge::OverCutSetting& setting)
{
    // labels starts with the ended text and values starts empty. Each check that is on adds a line
    // feed and its line to both, so the columns line up. For example, with gouge and holder on and
    // counts 3 and 0, values becomes "\n3\n0".
    CheckTexts texts{std::string(endedText(outcome.complete)), {}};
    const std::array<std::uint32_t, 3> counts{outcome.counts.gouge, outcome.counts.shank, outcome.counts.holder};
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (setting.*kKinds[k].on == 0) {
            continue;
        }
        texts.labels += kLineFeed;
        texts.labels += kKinds[k].runLabel;
        texts.values += kLineFeed;
        texts.values += std::to_string(counts[k]);
    }
    return texts;
}

CheckTexts wholePathTexts(const gouge::WholePathResult& result, const gouge::OverCutSetting& setting)
{
    CheckTexts texts{std::string(endedText(!result.cancelled)), {}};
    // A gouge counts as found once maxGouge reaches kWholePathGougeDepth.
    const std::array<bool, 3> found{result.maxGouge >= gouge::kWholePathGougeDepth, result.shankHit,
                                    result.holderHit};
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (setting.*kKinds[k].on == 0) {
            continue;
        }
        texts.labels += kLineFeed;
        texts.labels += kKinds[k].pathLabel;
        texts.values += kLineFeed;
        texts.values += found[k] ? kYes : kNo;
    }
    return texts;
}

std::string maxGougeText(float depth)
{
    return app::ReadOut(depth, kGougeDecimals);
}

std::uint32_t wholePathStart(const gouge::OverCutSetting& setting, std::uint32_t currentMove, std::uint32_t items)
{
    // Taking last as 0 for zero items keeps items - 1 from wrapping around.
    const std::uint32_t last = items == 0 ? 0 : items - 1;
    switch (setting.nStartMode) {
    case gouge::kStartAtGivenLine: return std::min(setting.nStartLine == 0 ? 0 : setting.nStartLine - 1, last);
    case gouge::kStartAtToolPosition: return std::min(currentMove, last);
    // Any other start mode starts at move 0.
    default: return 0;
    }
}

std::string_view passText(gouge::CGougeCheckModel::Solid solid)
{
    switch (solid) {
    case gouge::CGougeCheckModel::Solid::Tool: return "刀具过切检查中…";
    case gouge::CGougeCheckModel::Solid::Shank: return "刀柄碰撞检查中…";
    // The holder pass, and any other value, get the holder text.
    default: return "夹头碰撞检查中…";
    }
}

}  // namespace toolpath

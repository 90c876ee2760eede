#pragma once

// The gouge check as the tool-path view drives it: the checking run (a forward run that
// hands each move to the check engine after animating it), the whole-path check's passes,
// and the result texts both leave for the result box.
//
// Threads: the owner chooses the start on its thread (SimulationRun::PrepareCheckStart);
// the checking run and the whole-path passes then run on the owner's worker, which has
// the engine, the run and the setup to itself until the owner joined it. What the run
// tells the panel and the view goes through ICheckRunHost from the worker.

#include "gouge/gouge_check_model.h"
#include "gouge/overcut_setting.h"
#include "gouge/ui/gouge_hit.h"
#include "platform/progress.h"
#include "tools/tool_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolpath {

inline constexpr std::string_view kCheckingText = "检查中…";
inline constexpr std::string_view kNotSolidToolText = "过切碰撞检查必须定义实体刀具";

// How a tool change of the checking run failed; the view tells the user after the run.
enum class ToolChangeResult : int {
    None = 0,
    NotListed = 1,  // no tool of that number in the document's list
    NotSolid = 2,   // the listed tool is no solid
    Refused = 3,    // the tool's values, or the engine, refused it
};

// The message the view shows for a failed tool change; empty for None.
std::string_view toolChangeMessage(ToolChangeResult result);

struct CheckCounts {
    std::uint32_t gouge = 0;
    std::uint32_t shank = 0;
    std::uint32_t holder = 0;
};

// What the checking run is given when it starts.
struct CheckRunSetup {
    gouge::OverCutSetting setting;
    // The document's numbered tool list (library numbering), copied when the check starts.
    std::vector<tools::ToolRecord> toolList;
    // The current tool (simulator numbering); a tool change replaces it.
    tools::ToolRecord tool;
};

struct CheckRunOutcome {
    bool complete = false;
    CheckCounts counts{};
    ToolChangeResult toolChange = ToolChangeResult::None;
    float maxGouge = 0.0f;
};

// What the checking run asks of its owner, from the worker. Reports are queued to the
// panel in the order made and never waited for.
class ICheckRunHost {
public:
    virtual ~ICheckRunHost() = default;
    virtual void BeginProgress(std::uint32_t range) = 0;
    virtual void SetProgress(std::uint32_t position) = 0;
    virtual void SetDetailText(std::string_view text) = 0;
    // The hit records, in move order, moved whole to the panel.
    virtual void SetHits(std::vector<gouge::ui::GougeHit> hits) = 0;
    // Whether the view can take the tool; when not, the view has told the user why.
    virtual bool ValidateTool(const tools::ToolRecord& tool) = 0;
    // The tool drawn from now on: the display lists rebuilt, the run waiting for the frame.
    virtual void TakeTool(const tools::ToolRecord& tool) = 0;
};

// Why a check cannot start, in the order asked: no check chosen, no part, no solid tool
// (by the view's tool kind), and, with shankAndHolder, a shank or holder checked that
// the tool lacks. Nothing when it can.
std::optional<std::string_view> checkRefusal(const gouge::OverCutSetting& setting, std::size_t partTriangles,
                                             const tools::ToolRecord& tool, int toolKind, bool shankAndHolder);

// The first tool of the list whose number text reads as the integer number.
const tools::ToolRecord* findListedTool(const std::vector<tools::ToolRecord>& list, int number);

// The result box's two columns and the panel's deepest-gouge line.
struct CheckTexts {
    std::string labels;
    std::string values;
};
CheckTexts checkRunTexts(const CheckRunOutcome& outcome, const gouge::OverCutSetting& setting);
// How a check ended, as the result box's first line and the panel's second status line say it.
std::string_view endedText(bool complete);
CheckTexts wholePathTexts(const gouge::WholePathResult& result, const gouge::OverCutSetting& setting);
std::string maxGougeText(float depth);

// The whole-path check's first move for the start setting (the current move for the
// current tool position); never beyond the last move, 0 without moves.
std::uint32_t wholePathStart(const gouge::OverCutSetting& setting, std::uint32_t currentMove, std::uint32_t items);

// The pass under way, as the panel's second status line says it.
std::string_view passText(gouge::CGougeCheckModel::Solid solid);

}  // namespace toolpath

#pragma once

// The texts of the message boxes the simulation views and their frames share.

namespace quorel::msg {

// A command that would disturb a tool-path run asks it to stop and says so.
inline constexpr const char* kStopSimulationFirst = "先必须停止模拟，然后请重复同一操作";

// Exit while a cut runs (the cut draws into the main window until it ends).
inline constexpr const char* kStopCutFirst = "先必须停止切削，然后请重复同一操作";

// Asked before anything that throws away what was cut (a new tool, blank or program list).
inline constexpr const char* kResetCutQuestion = "此操作将重置先前的切削，你确定要继续吗?";

// A part command, or a stock made from the part box, without an imported part.
inline constexpr const char* kImportPartFirst = "请先导入零件";

// A query, the section or the allowance map with no cut stock to work on.
inline constexpr const char* kNoCutModel = "没有切削模型";

}  // namespace quorel::msg

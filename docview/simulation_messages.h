#pragma once

// The texts of the message boxes the simulation views and their frames share.

namespace quorel::msg {

// A command that would disturb a tool-path run asks it to stop and says so.
inline constexpr const char* kStopSimulationFirst = "先必须停止模拟，然后请重复同一操作";

}  // namespace quorel::msg

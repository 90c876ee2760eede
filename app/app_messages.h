#pragma once

// The texts of the application's and the main frame's message boxes.

namespace quorel::msg {

inline constexpr const char* kInvalidFileName = "无效文件名";
inline constexpr const char* kFileMissingChooseAgain = "文件不存在或损坏，请重新选择";
inline constexpr const char* kFileMissing = "文件不存在或损坏";
inline constexpr const char* kConfirmStopTransfers = "有通信正在进行中，你确定要终止所有通信吗?";
inline constexpr const char* kConfirmExit = "你确定要退出程序吗?";
inline constexpr const char* kConfirmAutosave = "你确定要自动保存文件吗?";
inline constexpr const char* kRestartToApply = "设置生效前必须重新启动程序";
// A settings file that could not be written.
inline constexpr const char* kSettingsNotSaved = "保存设置失败";
// Heads the list of settings files that are there but could not be read, one
// "<path>: <reason>" a line.
inline constexpr const char* kSettingsUnreadable = "以下设置文件无法读取，已使用默认设置:";

}  // namespace quorel::msg

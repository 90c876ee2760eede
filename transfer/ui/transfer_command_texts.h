#pragma once

// The messages of the transfer commands, their jobs and the machine chooser (UTF-8).
namespace transfer::ui::texts {

inline constexpr const char* kMachineBusy = "此机床正在通信中，请重新选择";
inline constexpr const char* kFileMissing = "文件不存在或损坏，请重新选择";
inline constexpr const char* kEmptyFile = "空文件，请重新选择";
inline constexpr const char* kNoCurrentWindow = "当前窗口不存在";
inline constexpr const char* kEmptyProgram = "程序为空";
inline constexpr const char* kBadOperation = "操作错误";
inline constexpr const char* kMachineGone = "选择的机床不存在";
inline constexpr const char* kOutOfMemory = "内存不足";
inline constexpr const char* kSaveFailed = "文件保存失败\n";
// "机床" + name + kSendEnded or kReceiveEnded.
inline constexpr const char* kMachine = "机床";
inline constexpr const char* kSendEnded = "程序发送结束";
inline constexpr const char* kReceiveEnded = "程序接收结束";
// The chooser's busy column, and a port the transfer engine does not accept:
// kPortPrefix + name + kPortMissing.
inline constexpr const char* kBusy = "通信中…";
inline constexpr const char* kPortPrefix = "串口 ";
inline constexpr const char* kPortMissing = " 不存在";

}  // namespace transfer::ui::texts

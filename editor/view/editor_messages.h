#pragma once

// The texts of the editor view's message boxes.

namespace editor::msg {

inline constexpr const char* kChooseFile = "请选择文件";
inline constexpr const char* kFileMissingChooseAgain = "文件不存在或损坏，请重新选择";
inline constexpr const char* kFileTooLarge = "文件太大或损坏";
inline constexpr const char* kOutOfMemory = "内存不足";
inline constexpr const char* kOperationError = "操作错误";

}  // namespace editor::msg

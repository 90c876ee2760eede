#pragma once

// The texts of the document's message boxes.

namespace quorel::docmsg {

inline constexpr const char* kInitFailed = "初始化失败";
inline constexpr const char* kInvalidFileName = "无效文件名";
inline constexpr const char* kSaveFailed = "文件保存失败";
inline constexpr const char* kConfirmClose = "你确定要关闭文件吗?";
inline constexpr const char* kImportPartFirst = "请先导入零件";
inline constexpr const char* kResetCutQuestion = "此操作将重置先前的切削，你确定要继续吗?";

}  // namespace quorel::docmsg

#pragma once

// The texts of the document's message boxes.

namespace quorel::docmsg {

inline constexpr const char* kInitFailed = "初始化失败";
inline constexpr const char* kInvalidFileName = "无效文件名";
inline constexpr const char* kSaveFailed = "文件保存失败";
inline constexpr const char* kConfirmClose = "你确定要关闭文件吗?";
inline constexpr const char* kSaveChanges = "文件已被修改，你要保存修改吗?";
// Asked when a program whose window holds unsaved edits is opened again after its file
// changed on disk (a received program, another editor).
inline constexpr const char* kReloadChangedFile = "文件已在磁盘上被修改，你要重新载入吗? 窗口中未保存的修改将丢失";
inline constexpr const char* kCutAtNul = "文件中有空字符(NUL)，只载入了它前面的内容，其后的内容没有载入";
inline constexpr const char* kOverwriteCutFile =
    "此文件只载入了空字符(NUL)前面的内容，保存将丢失其后的内容。你确定要覆盖原文件吗?";

}  // namespace quorel::docmsg

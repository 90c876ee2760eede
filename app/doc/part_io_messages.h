#pragma once

// The texts of part import and export.

namespace quorel::partmsg {

inline constexpr const char* kEscToCancel = "按Esc取消操作";
inline constexpr const char* kEmptyPath = "零件文件不能为空,请重新设置";
inline constexpr const char* kInvalidPartFile = "无效零件文件";
inline constexpr const char* kImportFailed = "零件文件不存在,或打开失败";
inline constexpr const char* kExportFailed = "零件文件不存在,或保存失败";
inline constexpr const char* kNoPart = "当前没有零件实体";
inline constexpr const char* kConfirmInterrupt = "你确定要中断操作吗?";
inline constexpr const char* kDefaultTolerance = "0.05";
// A model that came in with parts missing: the user keeps or drops it (%1: a count).
inline constexpr const char* kPartlyRead = "零件有%1个面未能读入或生成网格,零件不完整。是否保留该零件?";
inline constexpr const char* kCutShort = "零件文件不完整,只读入了%1个面片。是否保留该零件?";
// Follows kImportFailed on its own line (%1: the line of the file).
inline constexpr const char* kBadNumberLine = "第%1行的坐标不是有效的数";
// Instead of kImportFailed when the program that reads IGES and STEP files could not be
// started (%1: its path, %2: the system's reason).
inline constexpr const char* kKernelNotStarted = "找不到或无法启动零件读入程序 %1\n%2";

}  // namespace quorel::partmsg

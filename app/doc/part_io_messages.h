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

}  // namespace quorel::partmsg

#pragma once

// The messages of the machine settings dialogs and the communication settings (UTF-8).
namespace transfer::ui::texts {

inline constexpr const char* kBusyNoEdit = "此机床正在通信中,不能编辑参数，请重新选择";
inline constexpr const char* kBusyNoDelete = "此机床正在通信中,不能删除，请重新选择";
inline constexpr const char* kAskDelete = "你确定要删除此机床吗?";
inline constexpr const char* kAskRestore = "你确定要清除此机床通信参数并恢复默认值吗?";
inline constexpr const char* kAskRestoreAll = "你确定要清除所有机床通信参数并恢复默认值吗?";
inline constexpr const char* kNoName = "请输入机床名称";
inline constexpr const char* kNameTaken = "机床名称与现有的同名，请重新输入";
inline constexpr const char* kNameTooLong = "机床名称必须少于20字符，请重新输入";
// A name the settings file cannot hold as a section name.
inline constexpr const char* kNameUnusable = "机床名称不能含有“]”或换行，请重新输入";
inline constexpr const char* kBadPort = "通信端口参数错误，请重新设置";
inline constexpr const char* kBadBaud = "波特率参数错误，请重新设置";
inline constexpr const char* kBadParity = "奇偶性参数错误，请重新设置";
inline constexpr const char* kBadDataBits = "数据位参数错误，请重新设置";
inline constexpr const char* kBadStopBits = "停止位参数错误，请重新设置";
inline constexpr const char* kBadFlow = "流控制参数错误，请重新设置";
inline constexpr const char* kBadXon = "流控制字符Xon参数错误，请重新设置";
inline constexpr const char* kBadXoff = "流控制字符Xoff参数错误，请重新设置";
inline constexpr const char* kBadSendTimeout = "发送超时参数错误，请重新设置";
inline constexpr const char* kBadLineDelay = "每行延时参数错误，请重新设置";
inline constexpr const char* kBadReceiveTimeout = "接收超时参数错误，请重新设置";
// A settings file that could not be written: kSaveFailed + path.
inline constexpr const char* kSettingsNotSaved = "机床参数保存失败\n";

}  // namespace transfer::ui::texts

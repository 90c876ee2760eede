#pragma once

// The transfer engine's messages and monitor texts (UTF-8).
namespace transfer::texts {

inline constexpr const char* kBadSettings = "通信参数错误，请重新设置";
inline constexpr const char* kPortUnavailable = "串口不存在或正在使用!";
inline constexpr const char* kBadParameter = "参数错误!";
inline constexpr const char* kOutOfMemory = "内存不足";
inline constexpr const char* kReceiveError = "程序接收错误";
#ifdef QUOREL_COMMUNICATE
inline constexpr const char* kSending = "传送中…";
inline constexpr const char* kReceiving = "接收中…";
#else
inline constexpr const char* kSending = "传送中";
inline constexpr const char* kReceiving = "接收中";
#endif
// A send that ended before the whole program went out, not by the operator's stop:
// "<machine>" + kSendCutShort + "<sent>/<total>" + kLinesUnit.
inline constexpr const char* kSendCutShort = "：程序传送中断，已传送 ";
inline constexpr const char* kLinesUnit = " 行";

}  // namespace transfer::texts

#pragma once

// The texts of the printing commands' message boxes and question.

namespace editor::print::msg {

inline constexpr const char* kNoPrinter = "没有打印机";
inline constexpr const char* kEmptyDocument = "空文档";
inline constexpr const char* kPrinterNotFound = "没有找到打印机";
// The set-up's own text ends in a blank.
inline constexpr const char* kSetupPrinterNotFound = "没有找到打印机 ";
inline constexpr const char* kBadPageSetup = "页面设置不正确";
inline constexpr const char* kJobRunning = "打印作业正在进行，你是否要结束先前打印以便开始本次打印?";
inline constexpr const char* kEndPreviousJob = "结束先前打印";
inline constexpr const char* kCancelThisJob = " 取消本次打印 ";
// The job name of an untitled program.
inline constexpr const char* kUntitledJobName = "NewDoc";

}  // namespace editor::print::msg

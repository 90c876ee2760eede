#pragma once

// "计算加工时间": the feeds and override of the dialog checked (refusals and questions as
// message boxes over it), then the estimate of the records written as its result. A
// refusal, or No to a question, leaves the last result in place.

#include "nc/path_records.h"

namespace toolpath {

class CMachiningTimeDlg;

void ComputeMachiningTime(const nc::PathRecordsView& records, CMachiningTimeDlg& dialog);

}  // namespace toolpath

#pragma once

class QCoreApplication;

namespace platform::ui {

// Loads Qt's own Chinese texts (standard buttons such as 确定, 取消, 是, 否) into the
// application. Returns false when the translation is not installed.
bool installChineseTranslations(QCoreApplication& app);

}  // namespace platform::ui

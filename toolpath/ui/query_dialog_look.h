#pragma once

// The look the query dialogs share: read-outs on the window colour in 宋体 11 points, and
// the close button with its icon and tip.

class QWidget;

namespace controls {
class CIconButton;
}

namespace toolpath {

inline constexpr int kCloseIcon = 307;
inline constexpr int kReadOutPoints = 11;

// The window colour behind the text and 宋体 (found through the font configuration's
// fallback where it is not installed).
void SetReadOutLook(QWidget& readOut);
// "关闭" with icon 307 and the tip "关闭".
void SetCloseLook(controls::CIconButton& button);

}  // namespace toolpath

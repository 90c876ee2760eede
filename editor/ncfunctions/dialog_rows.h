#pragma once

// The pieces the NC function dialogs share: the button row and the range check of a
// whole-number edit.

#include <QString>

#include <cstdint>
#include <optional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace editor::ncfunctions {

// The width of a coordinate edit: enough for a signed number of the widest format.
inline constexpr int kCoordinateEditWidth = 100;

struct ButtonRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// "确定" and "取消" at the right; cancel rejects. With ownOk the dialog's own "确定" rule
// applies (Enter does nothing; call after the dialog's other push buttons exist), else
// "确定" is the default button and accepts.
ButtonRow makeButtonRow(QDialog& dialog, bool ownOk);

// The whole number an edit holds when it lies within minimum … maximum; otherwise the
// message naming the limits is shown, the edit gets the focus and nothing comes back.
std::optional<std::int64_t> boundedValue(QLineEdit& edit, std::int64_t minimum, std::int64_t maximum);

// The number at the start of an edit's text, as the C library reads it (0 when none).
double numberOf(const QLineEdit& edit);
// The whole number at the start of an edit's text ("1000." gives 1000).
int integerOf(const QLineEdit& edit);

}  // namespace editor::ncfunctions

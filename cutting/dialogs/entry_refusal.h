#pragma once

// How the stock box dialogs refuse an entry: the message in an error box, then the field
// at fault with the focus and its whole text selected, ready to be typed over.

class QLineEdit;
class QWidget;

namespace cutting::dialogs {

// The message alone, for a refusal no single field is at fault for.
void ShowRefusal(const char* message, QWidget& dialog);

void RefuseEntry(const char* message, QLineEdit& field, QWidget& dialog);

}  // namespace cutting::dialogs

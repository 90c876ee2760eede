#pragma once

// The program's open and save dialogs. Where the desktop offers no dialog of its own, Qt
// draws one whose size, type and date columns are sized for short English texts, which
// cut a Chinese date or a long type short: here those columns are as wide as they show.

#include <QString>

class QFileDialog;
class QWidget;

namespace controls {

// Widens the dialog's detail columns to what they hold; the desktop's own dialog is left
// as it is.
void fitFileColumns(QFileDialog& dialog);

// The file chosen to open, or an empty string on cancel.
QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
// The file chosen to save to (the suffix added when none was typed; the dialog asks
// before replacing a file), or an empty string on cancel.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultSuffix = {});

}  // namespace controls

#pragma once

// Dialogs with their own "确定" button (1231): that button accepts, no button is the
// default and Enter does nothing. Dialogs with a plain OK button keep Enter closing them.

class QDialog;
class QPushButton;

namespace controls {

// Ends the dialog as OK.
void OnOkButton(QDialog& dialog);

// Applies the rule to every push button the dialog holds now; ok accepts the dialog.
void UseOwnOkButton(QDialog& dialog, QPushButton& ok);

}  // namespace controls

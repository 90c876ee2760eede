#pragma once

// One page of the controller editor: it turns one section of a definition file (GBK
// bytes) into its controls and back, and knows the factory defaults of that section.
// GBK becomes QString only here, at the controls.

#include <QWidget>

#include <string>
#include <string_view>

class QAbstractButton;
class QLineEdit;

namespace nc::ui {

class CSectionPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The section text of the controls.
    virtual std::string GetSectionText() = 0;
    // Fills the controls from a section; false on a bad section, with the fields read
    // before the bad one left in their controls.
    virtual bool SetSectionText(std::string_view text) = 0;
    virtual void SetDefaults() = 0;
};

// A flag field: "0" or "1" by its leading number ("1x" is 1); anything else is refused.
bool readFlagField(std::string_view field, bool& flag);
const char* flagField(bool flag);

QString textOf(std::string_view gbk);
std::string gbkOf(const QString& text);
// A number field shown after the number-text clean-up ("100" shows as "100.").
void showNumberField(QLineEdit& edit, std::string_view field);

// Two radio buttons that the user switches as a pair but that a stored section may set
// both on or both off.
void pairRadios(QAbstractButton& first, QAbstractButton& second);

}  // namespace nc::ui

/*
 * Shared helpers of the section pages: flag fields read and written as 0 or 1, GBK conversion done
 * at the controls, number fields shown after the number-text clean-up, and radio pairs kept apart
 * from Qt's auto-exclusion.
 */
#include "nc/ui/controller/section_page.h"

#include "nc/ctl_format.h"
#include "numtext/normalize_number_text.h"
#include "platform/gbk.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace nc::ui {

bool readFlagField(std::string_view field, bool& flag)
{
    // ReadFieldInt takes the leading number, so "1x" is accepted as 1, while 2 or -1 is refused
    // and flag keeps its old value.
    const long long value = ReadFieldInt(field);
    if (value != 0 && value != 1) {
        return false;
    }
    flag = value == 1;
    return true;
}

const char* flagField(bool flag) { return flag ? "1" : "0"; }

QString textOf(std::string_view gbk) { return platform::fromGbk(gbk); }

std::string gbkOf(const QString& text) { return platform::toGbk(text); }

void showNumberField(QLineEdit& edit, std::string_view field)
{
    std::string text(field);
    app::NormalizeNumberText(text);
    edit.setText(textOf(text));
}

void pairRadios(QAbstractButton& first, QAbstractButton& second)
{
    first.setCheckable(true);
    second.setCheckable(true);
    // Auto-exclusion is off so a stored section can set both on or both off; only the click
    // handlers below enforce one of the two.
    first.setAutoExclusive(false);
    second.setAutoExclusive(false);
    // A click always leaves the clicked one on and the other off.
    QObject::connect(&first, &QAbstractButton::clicked, &second, [&first, &second] {
        first.setChecked(true);
        second.setChecked(false);
    });
    QObject::connect(&second, &QAbstractButton::clicked, &first, [&first, &second] {
        second.setChecked(true);
        first.setChecked(false);
    });
}

}  // namespace nc::ui

#pragma once

// What a printout looks like, copied from the editor settings when a view is first
// shown: header and footer, the colours and fonts of the text. The date item's text is
// fixed then, so a printout shows the day the view was opened.

#include "settings/editor_settings.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>

#include <array>

namespace editor::print {

// What a header or footer shows.
enum class PrintItem { PageNumber = 0, PageOfPages = 1, FileName = 2, Date = 3, CustomText = 4 };
enum class PrintPosition { Left = 0, Centre = 1, Right = 2 };

struct HeaderFooter {
    bool enabled = false;
    PrintItem item = PrintItem::PageNumber;
    PrintPosition position = PrintPosition::Centre;
    QString text;  // the custom text, or the date for the date item
};

struct PrintOptions {
    HeaderFooter header;
    HeaderFooter footer;
    bool singleColour = false;
    QColor single;
    std::array<QColor, 29> letters{};
    QFont textFont;
    QFont lineNumberFont;
};

// The options of settings s for a view opened on the given day.
PrintOptions printOptionsFrom(const settings::EditorSettings& s, const QFont& textFont, const QFont& lineNumberFont,
                              QDate today);

// "year-month-day" without leading zeros.
QString printDate(QDate day);

}  // namespace editor::print

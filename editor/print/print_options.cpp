/*
 * Copies the print-related editor settings into a PrintOptions value: the header and footer with
 * clamped item and position, the single colour, the per-letter colours and the two fonts. The date
 * item's text is computed once from the given day. The other items carry the stored text decoded
 * from GBK.
 */
#include "editor/print/print_options.h"

#include "platform/gbk.h"

#include <algorithm>

namespace editor::print {

namespace {

QColor toQColor(settings::Colour c) { return QColor(c.red, c.green, c.blue); }

HeaderFooter headerFooter(bool enabled, int item, int position, const std::string& customText, QDate today)
{
    HeaderFooter part;
    part.enabled = enabled;
    part.item = static_cast<PrintItem>(std::clamp(item, 0, 4));
    part.position = static_cast<PrintPosition>(std::clamp(position, 0, 2));
    part.text = part.item == PrintItem::Date ? printDate(today) : platform::fromGbk(customText);
    return part;
}

}  // namespace

QString printDate(QDate day)
{
    // Numbers are inserted as they are, so no field is zero-padded.
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

PrintOptions printOptionsFrom(const settings::EditorSettings& s, const QFont& textFont, const QFont& lineNumberFont,
                              QDate today)
{
    PrintOptions options;
    options.header = headerFooter(s.printHeader, s.headerItem, s.headerPosition, s.headerText, today);
    options.footer = headerFooter(s.printFooter, s.footerItem, s.footerPosition, s.footerText, today);
    options.singleColour = s.singleColourInProgram;
    options.single = toQColor(s.singleColour);
    // Copies one colour per letter slot, as many as the options array holds.
    for (std::size_t i = 0; i < options.letters.size(); ++i) {
        options.letters[i] = toQColor(s.letterColours[i]);
    }
    options.textFont = textFont;
    options.lineNumberFont = lineNumberFont;
    return options;
}

}  // namespace editor::print

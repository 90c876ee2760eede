/*
 * Converts between the stored settings colour and Qt's colour, and runs a modal colour dialog.
 * Only red, green and blue carry over, so alpha is lost in both directions.
 */
#include "cutting/dialogs/colour_choice.h"

#include <QColorDialog>

#include <cstdint>

namespace cutting::dialogs {

QColor toQColor(settings::Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

settings::Colour fromQColor(const QColor& colour)
{
    return settings::Colour::rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                 static_cast<std::uint8_t>(colour.blue()));
}

std::optional<QColor> chooseColour(const QColor& start, QWidget& parent)
{
    QColorDialog dialog(start, &parent);
    // A rejected or closed dialog returns nothing, so the caller keeps its old colour.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

}  // namespace cutting::dialogs

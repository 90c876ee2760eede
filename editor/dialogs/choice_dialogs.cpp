/*
 * Converts between stored colours and Qt colours, opens Qt's non-native colour and font dialogs,
 * and clamps a newly chosen editor font against the other editor font.
 */
#include "editor/dialogs/choice_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include <cstdlib>

namespace editor {

QColor toQColor(settings::Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

settings::Colour toColour(const QColor& colour)
{
    // Each Qt channel lies in 0..255, so the narrowing casts keep the value.
    return settings::Colour::rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                 static_cast<std::uint8_t>(colour.blue()));
}

std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    // The dialog returns an invalid colour on cancel.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) {
        return std::nullopt;
    }
    return chosen;
}

settings::LogFont ProgramFontAfterChoice(settings::LogFont chosen, const settings::LogFont& lineNumberFont)
{
    chosen.italic = 0;
    // Heights are compared by magnitude with std::abs, so their sign does not decide. For example,
    // a chosen -10 against a line-number -12 takes -12, sign included.
    if (std::abs(chosen.height) < std::abs(lineNumberFont.height)) {
        chosen.height = lineNumberFont.height;
    }
    return chosen;
}

settings::LogFont LineNumberFontAfterChoice(settings::LogFont chosen, const settings::LogFont& programFont)
{
    chosen.italic = 0;
    if (std::abs(chosen.height) > std::abs(programFont.height)) {
        chosen.height = programFont.height;
    }
    return chosen;
}

}  // namespace editor

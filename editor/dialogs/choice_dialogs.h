#pragma once

// The colour and font dialogs that the editor's view commands and settings pages open,
// the stored colours as Qt colours, and the order the two editor fonts keep: the program
// text is never smaller than the line numbers, and neither is italic.

#include "settings/colour.h"
#include "settings/log_font.h"

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

namespace editor {

QColor toQColor(settings::Colour colour);
settings::Colour toColour(const QColor& colour);

// Qt's own dialogs, so that they behave alike on every desktop; nothing when cancelled.
std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent);
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent);

// A program font just chosen: upright, and at least as tall as the line-number font.
settings::LogFont ProgramFontAfterChoice(settings::LogFont chosen, const settings::LogFont& lineNumberFont);
// A line-number font just chosen: upright, and no taller than the program font.
settings::LogFont LineNumberFontAfterChoice(settings::LogFont chosen, const settings::LogFont& programFont);

}  // namespace editor

#pragma once

// The colours of the cutting settings editors: the stored colour shown in a swatch, and
// the colour dialog opened on a swatch's colour.

#include "settings/colour.h"

#include <QColor>

#include <optional>

class QWidget;

namespace cutting::dialogs {

QColor toQColor(settings::Colour colour);
settings::Colour fromQColor(const QColor& colour);

// The colour dialog started on start; the chosen colour, none when it was cancelled.
std::optional<QColor> chooseColour(const QColor& start, QWidget& parent);

}  // namespace cutting::dialogs

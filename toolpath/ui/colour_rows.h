#pragma once

// What the simulator's colour dialogs share: a colour row (label, swatch and picker button
// in a grid row), the choice through the colour dialog, and controls named by their ids.

#include "settings/colour.h"

#include <QColor>
#include <QString>

#include <functional>

class QGridLayout;
class QWidget;

namespace controls {
class CColorSwatch;
}

namespace toolpath::ui {

QColor toQColor(settings::Colour colour);

// A control found later by its numeric id (its object name), as the dialogs' tests do.
template <class W>
W* withId(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

struct ColourRowIds {
    int swatch;
    int button;
};

// Adds the label, the swatch and the picker button to the grid's row; the button calls
// picked. Returns the swatch.
controls::CColorSwatch* addColourRow(QGridLayout& grid, int row, const QString& label, ColourRowIds ids,
                                     QWidget& owner, std::function<void()> picked);

// Lets the user choose from the colour dialog; a choice is stored and shown in the swatch.
bool chooseColour(settings::Colour& colour, controls::CColorSwatch& swatch, QWidget& parent);

}  // namespace toolpath::ui

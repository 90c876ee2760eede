/*
 * Builds one colour row of a dialog's grid and runs the colour dialog for it: the label goes in
 * column 0, a fixed-size swatch in column 1 and the picker button in column 2, and the caller's
 * picked callback can use chooseColour to store the choice and repaint the swatch.
 */
#include "toolpath/ui/colour_rows.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace toolpath::ui {

namespace {

constexpr int kColourPickerIcon = 238;
constexpr int kColourButtonWidth = 40;
constexpr QSize kSwatchSize{40, 18};

}  // namespace

// Only red, green and blue are carried over, so the QColor is fully opaque.
QColor toQColor(settings::Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

controls::CColorSwatch* addColourRow(QGridLayout& grid, int row, const QString& label, ColourRowIds ids,
                                     QWidget& owner, std::function<void()> picked)
{
    grid.addWidget(new QLabel(label, &owner), row, 0);
    auto* swatch = withId(new controls::CColorSwatch(&owner), ids.swatch);
    swatch->setFixedSize(kSwatchSize);
    grid.addWidget(swatch, row, 1);
    auto* button = withId(new QPushButton(&owner), ids.button);
    button->setIcon(controls::ResourceIcon(kColourPickerIcon));
    // Keeps the button from becoming the dialog's default, so Enter does not open the picker.
    button->setAutoDefault(false);
    button->setFixedWidth(kColourButtonWidth);
    grid.addWidget(button, row, 2);
    QObject::connect(button, &QPushButton::clicked, &owner, std::move(picked));
    return swatch;
}

bool chooseColour(settings::Colour& colour, controls::CColorSwatch& swatch, QWidget& parent)
{
    const QColor chosen = QColorDialog::getColor(toQColor(colour), &parent);
    // A cancelled dialog gives an invalid colour; the setting and the swatch are left as they
    // were.
    if (!chosen.isValid()) {
        return false;
    }
    colour = settings::Colour::rgb(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                                   static_cast<std::uint8_t>(chosen.blue()));
    swatch.SetColor(chosen);
    return true;
}

}  // namespace toolpath::ui

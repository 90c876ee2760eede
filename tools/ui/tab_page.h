#pragma once

// A page of a tabbed tool dialog. While the focus is inside the page, Escape is swallowed
// and Enter does nothing: the host dialog confirms and cancels with its own buttons.
// Controls are found by their numeric ids (object names), which the dialogs' checks and
// the tests use to reach a field.

#include "tools/tool_record.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace tools::ui {

// The swatch colour of a colour group that is switched off.
inline constexpr Colour kDisabledSwatch = rgb(212, 208, 200);
// Start colour of tools and shanks that no source supplies.
inline constexpr Colour kStartToolColour = rgb(0, 190, 255);
// The text a disabled dimension edit shows.
inline constexpr const char* kDisabledDimensionText = "0.";

QColor toQColor(Colour colour);
Colour fromQColor(const QColor& colour);

class CTabPage : public QWidget {
    Q_OBJECT
public:
    explicit CTabPage(QWidget* parent = nullptr);

    // The control of that id, or none.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }

protected:
    // Gives the widget its id.
    template <class T>
    T* withId(T* widget, int id)
    {
        widget->setObjectName(QString::number(id));
        return widget;
    }

    // Keys that the focused control leaves alone travel up to the page and stop here.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tools::ui

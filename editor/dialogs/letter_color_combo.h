#pragma once

// The drop-down list of the NC address letters A … Z, '%', '#' and '/', each item drawn
// as a bar in the colour the letter has in the editor. The combo reads its owner's colour
// table at every repaint, so the owner's changes show at once.

#include "settings/colour.h"

#include <QComboBox>

namespace editor {

class CLetterColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CLetterColorComboBox(QWidget* parent = nullptr);

    // The owner's table by the letter colour index (at least 29 entries); not copied.
    void SetColors(const settings::Colour* table);
    // Off: the items are drawn blank (the selection stays).
    void SetColorMode(bool on);
    bool ColorMode() const { return m_colorMode; }
    // The colour for an item's text; black for any other text or without a table.
    settings::Colour GetLetterColor(const QString& text) const;

    // Draws item index (-1: none) into rect, as the list and the closed box show it.
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool focused) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const settings::Colour* m_colors = nullptr;
    bool m_colorMode = true;
};

}  // namespace editor

/*
 * Fills the combo with 29 fixed items, 'A' to 'Z' and then '%', '#' and '/'. Both the drop-down
 * list and the closed box are painted through DrawItem: the list through a delegate, the box
 * through paintEvent with the style's own text cleared. DrawItem looks up each item's colour in
 * the owner's table by GetLetterColor, so a changed table or colour mode shows at the next
 * repaint. Without a table, or with colour mode off, DrawItem paints nothing over the styled
 * frame.
 */
#include "editor/dialogs/letter_color_combo.h"

#include "editor/dialogs/choice_dialogs.h"

#include "settings/editor_settings.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace editor {
namespace {

constexpr int kBarInset = 2;
constexpr int kTextGap = 2;
constexpr int kMinimumWidth = 90;  // room for the bar and the letter beside it
constexpr char kSigns[] = {'%', '#', '/'};

// The list's items drawn by the combo.
class LetterItemDelegate : public QStyledItemDelegate {
public:
    explicit LetterItemDelegate(CLetterColorComboBox& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Selected items count as focused, so the highlighted list row gets the focus frame over
        // the base colour rather than a selection fill.
        m_combo.DrawItem(*painter, index.row(), option.rect,
                         option.state.testFlag(QStyle::State_HasFocus) || option.state.testFlag(QStyle::State_Selected));
    }

private:
    CLetterColorComboBox& m_combo;
};

}  // namespace

CLetterColorComboBox::CLetterColorComboBox(QWidget* parent) : QComboBox(parent)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        addItem(QString(QChar(letter)));
    }
    for (const char sign : kSigns) {
        addItem(QString(QChar(sign)));
    }
    setItemDelegate(new LetterItemDelegate(*this));
    setMinimumWidth(kMinimumWidth);
}

void CLetterColorComboBox::SetColors(const settings::Colour* table)
{
    m_colors = table;
    update();
}

void CLetterColorComboBox::SetColorMode(bool on)
{
    m_colorMode = on;
    update();
    // The open list is a separate widget, so its viewport is repainted too.
    view()->viewport()->update();
}

settings::Colour CLetterColorComboBox::GetLetterColor(const QString& text) const
{
    if (m_colors == nullptr || text.size() != 1) {
        return {};
    }
    // Letters map to table index 0..25 in either case, so "c" and "C" both give m_colors[2]; the
    // signs map through the settings' indices for '%', '#' and '/'.
    const char c = text.at(0).toLatin1();
    if (c >= 'A' && c <= 'Z') {
        return m_colors[c - 'A'];
    }
    if (c >= 'a' && c <= 'z') {
        return m_colors[c - 'a'];
    }
    const std::size_t signIndex[] = {settings::kPercentColour, settings::kPoundColour, settings::kSlashColour};
    for (std::size_t i = 0; i < std::size(kSigns); ++i) {
        if (c == kSigns[i]) {
            return m_colors[signIndex[i]];
        }
    }
    return {};
}

void CLetterColorComboBox::DrawItem(QPainter& painter, int index, const QRect& rect, bool focused) const
{
    if (m_colors == nullptr || !m_colorMode) {
        return;
    }
    const QColor window = palette().color(QPalette::Base);
    // With no current item (-1), only the background and any focus frame are drawn.
    const QColor colour = index >= 0 ? toQColor(GetLetterColor(itemText(index))) : QColor(Qt::black);
    painter.fillRect(rect, window);
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.rect = rect;
        focus.palette = palette();
        focus.backgroundColor = window;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (index == -1) {
        return;
    }
    // For a 90-pixel row at x = 0, the bar runs from x = 2 to 45, 2 pixels in from the top and
    // bottom, and the letter is drawn from x = 47 in the bar's colour.
    QRect bar = rect.adjusted(kBarInset, kBarInset, -kBarInset, -kBarInset);
    bar.setRight(rect.left() + rect.width() / 2);
    painter.setPen(colour);
    painter.drawText(QRect(rect.left() + rect.width() / 2 + kTextGap, rect.top() + kTextGap, rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignTop, itemText(index).left(1));
    painter.fillRect(bar, colour);
}

void CLetterColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With the text cleared, the style draws no letter in the edit field, and DrawItem paints the
    // item there instead.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, currentIndex(), field, hasFocus());
}

}  // namespace editor

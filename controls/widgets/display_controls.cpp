/*
 * Paints small display controls with QPainter rather than the style. The swatch fills and outlines
 * its rectangle in one colour. The progress control keeps its own range and position, turns them
 * into a bar width in pixels, and repaints only when that width changes. The icon drop-down polls
 * with a 10 ms timer while the pointer or focus is on it, moving its frame between flat, raised
 * and sunken; pressing, focus and hover flags feed each step. The label repaints at once, and the
 * rich text read-out swallows left presses.
 */
#include "controls/widgets/display_controls.h"

#include "controls/widgets/edge_painting.h"
#include "controls/widgets/resource_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

#include <cmath>

namespace controls {

namespace {

// Poll interval of the hover timer; each tick re-decides the frame.
constexpr int kHoverPollMs = 10;
constexpr int kIconLeft = 6;
constexpr int kPercent = 100;
// Height of the drop arrow per pixel of its half-width.
constexpr double kArrowSlope = 1.7;

}  // namespace

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent) {}

void CColorSwatch::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void CColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(m_color, 1));
    painter.setBrush(m_color);
    // Shrunk by one pixel so the 1-pixel outline stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Text over the bar takes the base colour and text over the background takes the highlight, so the
// caption contrasts on both sides of the bar's edge.
CCaptionProgressCtrl::CCaptionProgressCtrl(QWidget* parent)
    : QProgressBar(parent),
      m_barColor(palette().color(QPalette::Highlight)),
      m_backColor(palette().color(QPalette::Base)),
      m_textOverBack(palette().color(QPalette::Highlight)),
      m_textOverBar(palette().color(QPalette::Base))
{
}

// Only this control's own fields change; barWidth, text and paintEvent read these and not
// QProgressBar's range.
void CCaptionProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

// Truncated share of the width, e.g. range 0..200, position 50, width 120 gives 0.25 × 120 = 30
// pixels; an empty or inverted range gives 0.
int CCaptionProgressCtrl::barWidth(int clientWidth) const
{
    if (m_upper <= m_lower) {
        return 0;
    }
    const double fraction = static_cast<double>(m_position - m_lower) / (m_upper - m_lower);
    return static_cast<int>(fraction * clientWidth);
}

// Repaints at once, but only when the pixel width moves: with range 0..1000 and 100 pixels,
// positions 10 to 19 all give 1 pixel, so only the first of them repaints.
int CCaptionProgressCtrl::SetPos(int position)
{
    const int previous = m_position;
    m_position = position;
    const int width = barWidth(rect().width());
    if (width != m_lastBarWidth) {
        m_lastBarWidth = width;
        repaint();
    }
    return previous;
}

void CCaptionProgressCtrl::SetCaption(const QString& caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

// A set caption wins; otherwise the truncated percentage, e.g. 333 of 0..1000 gives "33%", and an
// empty or inverted range gives an empty string.
QString CCaptionProgressCtrl::text() const
{
    if (!m_caption.isEmpty()) {
        return m_caption;
    }
    if (m_upper <= m_lower) {
        return {};
    }
    const double fraction = static_cast<double>(m_position - m_lower) / (m_upper - m_lower);
    return QStringLiteral("%1%").arg(static_cast<int>(fraction * kPercent));
}

void CCaptionProgressCtrl::resizeEvent(QResizeEvent* event)
{
    // The remembered width belongs to the old size, so forgetting it makes the next SetPos repaint
    // whatever it computes.
    m_lastBarWidth = -1;
    QProgressBar::resizeEvent(event);
}

// An empty or inverted range paints nothing. Otherwise the caption is drawn twice over the whole
// client, clipped first to the bar and then to the rest, so one centred string changes colour
// where the bar ends.
void CCaptionProgressCtrl::paintEvent(QPaintEvent*)
{
    if (m_upper <= m_lower) {
        return;
    }
    QPainter painter(this);
    const QRect client = rect();
    const QRect bar(client.left(), client.top(), barWidth(client.width()), client.height());
    // With a zero-width bar, bar.right() is one left of the client, so the rest starts at the
    // client's left edge and covers it all.
    const QRect rest(bar.right() + 1, client.top(), client.width() - bar.width(), client.height());
    painter.fillRect(bar, m_barColor);
    painter.fillRect(rest, m_backColor);
    const QString caption = text();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setClipRect(bar);
    painter.setPen(m_textOverBar);
    painter.drawText(client, flags, caption);
    painter.setClipRect(rest);
    painter.setPen(m_textOverBack);
    painter.drawText(client, flags, caption);
}

CFlatIconComboBox::CFlatIconComboBox(QWidget* parent) : QComboBox(parent)
{
    // Tracking delivers moves without a button held, which is how mouseMoveEvent restarts the
    // hover timer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(m_iconSize, m_iconSize));
}

QSize CFlatIconComboBox::sizeHint() const
{
    // The height is m_itemHeight, set by SetEditHeight, whatever the style proposes.
    return {QComboBox::sizeHint().width(), m_itemHeight};
}

void CFlatIconComboBox::SetEditHeight(int itemHeight, int iconSize)
{
    m_itemHeight = itemHeight;
    m_iconSize = iconSize;
    setIconSize(QSize(iconSize, iconSize));
    setFixedHeight(itemHeight);
}

int CFlatIconComboBox::AddIcon(int iconId)
{
    // Loaded at kIconSide pixels whatever m_iconSize is; the id is stored as the item's data and
    // the item has no text.
    const QIcon icon = ResourceIcon(iconId, kIconSide);
    if (icon.isNull()) {
        return -1;
    }
    addItem(icon, QString(), iconId);
    return count() - 1;
}

bool CFlatIconComboBox::IsCursorOver() const
{
    return m_hovered;
}

void CFlatIconComboBox::setFrame(Frame frame)
{
    if (frame != m_frame) {
        m_frame = frame;
        repaint();
    }
}

// The first step runs now, so the frame changes without waiting for the first tick.
void CFlatIconComboBox::startHoverTimer()
{
    if (!m_timer.isActive()) {
        m_timer.start(kHoverPollMs, this);
    }
    timerStep();
}

// Pressed gives sunken and stops polling; hover or focus keeps polling, sunken with focus and
// raised without; neither gives flat and stops.
void CFlatIconComboBox::timerStep()
{
    if (m_pressed) {
        m_timer.stop();
        setFrame(Frame::Sunken);
    } else if (IsCursorOver() || hasFocus()) {
        setFrame(hasFocus() ? Frame::Sunken : Frame::Raised);
    } else {
        m_timer.stop();
        setFrame(Frame::Flat);
    }
}

void CFlatIconComboBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        timerStep();
    } else {
        QComboBox::timerEvent(event);
    }
}

void CFlatIconComboBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    startHoverTimer();
    QComboBox::enterEvent(event);
}

// Nothing repaints here; the running timer's next step sees the flag cleared and flattens the
// frame.
void CFlatIconComboBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QComboBox::leaveEvent(event);
}

void CFlatIconComboBox::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves inside the widget count as hovering.
    if (rect().contains(event->position().toPoint())) {
        m_hovered = true;
        startHoverTimer();
    }
    QComboBox::mouseMoveEvent(event);
}

void CFlatIconComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        setFrame(Frame::Sunken);
    }
    QComboBox::mousePressEvent(event);
}

void CFlatIconComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The frame kept from the press stays until a move, focus change or timer step sets
        // another.
        m_pressed = false;
        update();
    }
    QComboBox::mouseReleaseEvent(event);
}

void CFlatIconComboBox::focusInEvent(QFocusEvent* event)
{
    setFrame(Frame::Sunken);
    QComboBox::focusInEvent(event);
}

void CFlatIconComboBox::focusOutEvent(QFocusEvent* event)
{
    // Clearing the press here keeps a press that lost focus from leaving the frame sunken.
    m_pressed = false;
    setFrame(Frame::Flat);
    QComboBox::focusOutEvent(event);
}

// The button area is as wide as a scroll bar and sits on the right; a press or focus forces the
// sunken look whatever m_frame says. The arrow and frame appear only when enabled, and the icon is
// greyed when disabled.
void CFlatIconComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QRect client = rect();
    const int thumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect button(client.right() - thumb + 1, client.top(), thumb, client.height());
    const QRect field(client.left(), client.top(), client.width() - thumb, client.height());
    painter.fillRect(client, face);

    // E.g. a 17×24 button: inset to 13×20, d = 3, a = int(5.1) = 5, so a 6-pixel-wide,
    // 5-pixel-high triangle centred in the button.
    const auto drawArrow = [&painter](const QRect& in) {
        const QRect r = in.adjusted(2, 2, -2, -2);
        const int w = r.width();
        const int h = r.height();
        const int d = w / 4;
        const int a = static_cast<int>(d * kArrowSlope);
        const int cx = r.left() + w / 2;
        const int y0 = r.top() + h / 2 - a / 2;
        const QPolygon triangle{QPoint(cx - d, y0), QPoint(cx + d, y0), QPoint(cx, y0 + a)};
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle);
        painter.setBrush(Qt::NoBrush);
    };

    if (isEnabled()) {
        switch (m_pressed || hasFocus() ? Frame::Sunken : m_frame) {
        case Frame::Flat:
            painter.setPen(shadow);
            painter.drawRect(client.adjusted(0, 0, -1, -1));
            break;
        case Frame::Raised:
            Draw3dRect(painter, field, light, shadow);
            Draw3dRect(painter, button, light, shadow);
            break;
        case Frame::Sunken:
            // Reversed edges and a light fill make the field look pressed in, while the button
            // keeps its raised edges.
            Draw3dRect(painter, field, shadow, light);
            painter.fillRect(field.adjusted(2, 1, -2, -1), light);
            Draw3dRect(painter, button, light, shadow);
            break;
        }
        drawArrow(button);
    }
    if (currentIndex() >= 0) {
        const QIcon icon = itemIcon(currentIndex());
        // Vertically centred, e.g. height 24 and icon 22 gives y = 1.
        const int y = client.top() + (client.height() - m_iconSize) / 2;
        icon.paint(&painter, QRect(client.left() + kIconLeft, y, m_iconSize, m_iconSize),
                   Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
}

void CBufferedStatic::SetText(const QString& text)
{
    // repaint draws before returning, where update would wait for the event loop.
    setText(text);
    repaint();
}

CReadOnlyRichEdit::CReadOnlyRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
}

void CReadOnlyRichEdit::mousePressEvent(QMouseEvent* event)
{
    // Accepted and dropped, so a left press places no caret and starts no selection; other buttons
    // reach QTextEdit.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

}  // namespace controls

/*
 * Paints a push button entirely by hand from three flags (flat, border, hovered), an in and an out
 * pixmap, and a six-entry colour table. Hover is tracked only for flat buttons: mouseMoveEvent
 * sets it, and leaveHover clears it on leave, focus loss, disabling and window deactivation.
 * paintEvent shows the out pixmap only while the button is neither pressed nor hovered and an out
 * pixmap exists; otherwise it shows the in pixmap. The setters return 0 and repaint when asked.
 * Disabling the button passes focus to the next tab stop inside its parent.
 */
#include "controls/widgets/icon_button.h"

#include "controls/widgets/edge_painting.h"
#include "controls/widgets/resource_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace controls {

namespace {

constexpr int kIconInset = 3;
constexpr int kFocusInset = 3;
constexpr int kMaxOffset = 255;

// Takes the icon's first listed size, or 16×16 when the icon lists none.
QPixmap pixmapOf(const QIcon& icon)
{
    const auto sizes = icon.availableSizes();
    return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front());
}

}  // namespace

QImage GreyCopy(const QImage& image)
{
    // Converting to ARGB32 lets each scanline be read as QRgb values.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb p = line[x];
            // Pure black pixels are left unchanged, whatever their alpha.
            if (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0) {
                continue;
            }
            // For example, pure red (255, 0, 0) gives 0.299 × 255 = 76.245, which truncates to 76.
            const int grey = static_cast<int>(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return copy;
}

CIconButton::CIconButton(QWidget* parent) : CIconButton(QString(), parent) {}

CIconButton::CIconButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Without tracking, move events arrive only while a button is held, and hover would never
    // start.
    setMouseTracking(true);
    SetDefaultColors(false);
    // A click gives the button focus, so the focus frame, the focus rectangle and the focus fill
    // follow mouse use.
    connect(this, &QPushButton::clicked, this, [this] { setFocus(Qt::MouseFocusReason); });
}

void CIconButton::SetIcon(int inIconId, int outIconId)
{
    const QIcon in = ResourceIcon(inIconId);
    const bool grey = outIconId == kGreyOutIcon;
    const QIcon out = (outIconId == kNoOutIcon || grey) ? QIcon() : ResourceIcon(outIconId);
    SetIconHandles(in, out, grey);
}

int CIconButton::SetIconHandles(const QIcon& in, const QIcon& out, bool greyOut)
{
    // Both pixmaps are cleared first, so a null in icon leaves the button with no images.
    m_in = {};
    m_out = {};
    if (in.isNull()) {
        update();
        return 1;
    }
    m_in = pixmapOf(in);
    if (greyOut) {
        m_out = QPixmap::fromImage(GreyCopy(m_in.toImage()));
    } else if (!out.isNull()) {
        m_out = pixmapOf(out);
    }
    update();
    return 0;
}

int CIconButton::SetFlat(bool flat, bool repaint)
{
    m_flat = flat;
    if (repaint) {
        update();
    }
    return 0;
}

int CIconButton::DrawBorder(bool enable, bool repaint)
{
    m_drawBorder = enable;
    if (repaint) {
        update();
    }
    return 0;
}

int CIconButton::SetDefaultColors(bool repaint)
{
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);
    m_colors = {face, text, face, text, face, text};
    if (repaint) {
        update();
    }
    return 0;
}

int CIconButton::OffsetColor(int slot, int offset, bool repaint)
{
    if (slot < 0 || slot >= kColorSlots) {
        return kBadSlot;
    }
    // Out-of-range input returns before the colour is touched.
    if (offset < -kMaxOffset || offset > kMaxOffset) {
        return kBadOffset;
    }
    QColor& color = m_colors.at(static_cast<std::size_t>(slot));
    const int r = color.red();
    const int g = color.green();
    const int b = color.blue();
    // One offset for all three channels, so they keep their differences.
    const int applied = offset > 0 ? std::min({offset, kMaxOffset - r, kMaxOffset - g, kMaxOffset - b})
                                   : std::max({offset, -r, -g, -b});
    // For example, (250, 100, 0) + 10 is limited to 5 and becomes (255, 105, 5); (250, 100, 10) −
    // 20 is limited to −10 and becomes (240, 90, 0).
    color = QColor(r + applied, g + applied, b + applied);
    if (repaint) {
        update();
    }
    return 0;
}

int CIconButton::PaintBackground(QPainter& painter, const QRect& rect)
{
    // Hovered or held down wins over focus, and focus wins over the inactive fill.
    const QColor& fill = (m_hovered || isDown()) ? m_colors[BackActive]
                         : hasFocus()            ? m_colors[BackFocus]
                                                 : m_colors[BackInactive];
    painter.fillRect(rect, fill);
    return 0;
}

int CIconButton::PaintBorder(QPainter& painter, const QRect& rect)
{
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Swapping the two colours turns the raised border into a sunken one.
    if (isDown() || isChecked()) {
        Draw3dRect(painter, rect, shadow, light);
    } else {
        Draw3dRect(painter, rect, light, shadow);
    }
    return 0;
}

void CIconButton::paintRaisedEdges(QPainter& painter, const QRect& r) const
{
    const int left = r.left();
    const int top = r.top();
    // right and bottom lie one past the last pixel, hence the −1 and −2 offsets. The outer light
    // and shadow lines and the inner midlight and dark lines make a two-pixel bevel.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(left, bottom - 1, left, top);
    painter.drawLine(left, top, right - 1, top);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawLine(left + 1, bottom - 1, left + 1, top + 1);
    painter.drawLine(left + 1, top + 1, right - 1, top + 1);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(left, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, bottom - 1, right - 1, top);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(left + 1, bottom - 2, right - 2, bottom - 2);
    painter.drawLine(right - 2, bottom - 2, right - 2, top + 1);
}

void CIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A checked button stays pushed in, so a mode it switches on shows while it lasts.
    const bool pressed = isDown() || isChecked();
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();
    const QRect item = rect();
    QRect r = item;
    // A non-flat button that has focus or is the default gets a one-pixel black frame, and
    // everything else is drawn inside it.
    if (!m_flat && (focused || isDefault())) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    PaintBackground(painter, r);
    if (pressed) {
        if (!m_flat) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (m_drawBorder) {
            PaintBorder(painter, r);
        }
    } else if (!m_flat) {
        paintRaisedEdges(painter, r);
    } else if (m_hovered && m_drawBorder) {
        PaintBorder(painter, r);
    }

    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const QString caption = text();
    QRect captionRect = r;
    const QPixmap& shown = (pressed || m_hovered || m_out.isNull()) ? m_in : m_out;
    if (!shown.isNull()) {
        const QSize size = shown.deviceIndependentSize().toSize();
        QPoint at;
        if (caption.isEmpty()) {
            // Icon positions use the whole button rectangle, not the rectangle inside the frame.
            // Without a caption the icon is centred; with one it sits 3 px from the left and the
            // caption area starts after it.
            at = QPoint(item.left() + (item.width() - size.width()) / 2, item.top() + (item.height() - size.height()) / 2);
        } else {
            at = QPoint(item.left() + kIconInset, item.top() + (item.height() - size.height()) / 2);
            captionRect.setLeft(at.x() + size.width());
        }
        const QPixmap drawn = disabled ? QIcon(shown).pixmap(size, QIcon::Disabled) : shown;
        // A pressed button moves its icon and caption 1 px down and right.
        painter.drawPixmap(at + shift, drawn);
    }
    if (!caption.isEmpty()) {
        captionRect.translate(shift);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        if (disabled) {
            // Disabled text is etched: a light copy offset by one pixel, then the dark text on
            // top.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(captionRect.translated(1, 1), flags, caption);
            painter.setPen(palette().color(QPalette::Dark));
        } else {
            painter.setPen((m_hovered || pressed) ? m_colors[TextActive] : m_colors[TextInactive]);
        }
        painter.drawText(captionRect, flags, caption);
    }
    if (focused && !m_flat) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CIconButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    // Non-flat buttons never hover. A drag that enters with the left button held does not start
    // hover, but it can still end one.
    if (!m_flat || ((event->buttons() & Qt::LeftButton) && !m_hovered)) {
        return;
    }
    // The position is tested against the button because, with a button held, move events keep
    // arriving from outside.
    if (rect().contains(event->position().toPoint())) {
        if (!m_hovered) {
            m_hovered = true;
            update();
        }
    } else {
        leaveHover();
    }
}

void CIconButton::leaveHover()
{
    if (m_flat && m_hovered) {
        m_hovered = false;
        update();
    }
}

void CIconButton::leaveEvent(QEvent* event)
{
    leaveHover();
    QPushButton::leaveEvent(event);
}

void CIconButton::focusOutEvent(QFocusEvent* event)
{
    leaveHover();
    QPushButton::focusOutEvent(event);
}

void CIconButton::moveFocusOnDisable()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    // The next tab stop after this button among its parent's descendants, whoever had
    // the focus before.
    for (QWidget* next = nextInFocusChain(); next != nullptr && next != this; next = next->nextInFocusChain()) {
        if (parent->isAncestorOf(next) && next->isEnabled() && next->isVisible()
            && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    parent->setFocus(Qt::OtherFocusReason);
}

void CIconButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        moveFocusOnDisable();
        leaveHover();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        leaveHover();
    }
    QPushButton::changeEvent(event);
}

}  // namespace controls

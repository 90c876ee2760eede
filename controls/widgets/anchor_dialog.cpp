/*
 * Makes a resizable Qt dialog whose registered children follow its size. Each edge of a child is
 * fixed to a percentage of the dialog's width or height plus the offset it had when registered,
 * and a size grip stays in the lower right corner. The first show fixes the current size as the
 * minimum and starts the layout; after that, each resize rearranges the children. With save and
 * restore enabled, the frame placement is written to QSettings as six comma-separated integers on
 * each non-spontaneous hide. It is read back when enabling, applied at once if the dialog is
 * visible, or held until the next show.
 */
#include "controls/widgets/anchor_dialog.h"

#include <QEvent>
#include <QHideEvent>
#include <QSettings>
#include <QSizeGrip>
#include <QStringList>

#include <charconv>

namespace controls {

namespace {

constexpr int kPercent = 100;
constexpr int kPlacementFields = 6;

int anchored(int extent, int percent)
{
    // Integer percent of a size, truncated: 50 of 500 gives 250.
    return (extent * percent) / kPercent;
}

}  // namespace

QString FormatPlacement(const WindowPlacement& p)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(p.left)
        .arg(p.top)
        .arg(p.right)
        .arg(p.bottom)
        .arg(p.showCommand)
        .arg(p.flags);
}

std::optional<WindowPlacement> ParsePlacement(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Fewer than six fields fail; fields past the sixth are ignored.
    if (fields.size() < kPlacementFields) {
        return std::nullopt;
    }
    int values[kPlacementFields]{};
    for (int i = 0; i < kPlacementFields; ++i) {
        const std::string field = fields[i].trimmed().toStdString();
        const char* end = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(field.data(), end, values[i]);
        // Each trimmed field must start with a number, and an empty field fails. The first five
        // must be wholly numeric, while the last may carry trailing text, so "1,2,3,4,1,0x" gives
        // flags 0.
        if (ec != std::errc() || ptr == field.data() || (i < kPlacementFields - 1 && ptr != end)) {
            return std::nullopt;
        }
    }
    return WindowPlacement{values[0], values[1], values[2], values[3], values[4], values[5]};
}

CAnchorDialog::CAnchorDialog(QWidget* parent) : QDialog(parent)
{
    m_grip = new QSizeGrip(this);
    m_grip->resize(m_grip->sizeHint());
}

CAnchorDialog::~CAnchorDialog() = default;

void CAnchorDialog::AddAnchor(QWidget* child, QPoint topLeft, QPoint bottomRight)
{
    if (child == nullptr) {
        return;
    }
    // With no second anchor, the far corner follows the same percentages as the near one, so the
    // child moves without changing size.
    if (bottomRight == kNoAnchor) {
        bottomRight = topLeft;
    }
    const int w = width();
    const int h = height();
    const QRect r = child->geometry();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    // Margins are measured from the anchor points at the dialog's current size, so anchors must be
    // added while it still has the size the children were placed for. At width 400, a right edge
    // at 380 anchored at 100 % keeps 20 pixels in from the right edge at any width.
    m_anchors.push_back(AnchorRecord{
        child, topLeft,
        QPoint(r.x() - anchored(w, topLeft.x()), r.y() - anchored(h, topLeft.y())), bottomRight,
        QPoint(right - anchored(w, bottomRight.x()), bottom - anchored(h, bottomRight.y()))});
}

void CAnchorDialog::EnableSaveRestore(const QString& section, const QString& entry)
{
    m_section = section;
    m_entry = entry;
    m_saveRestore = true;
    restorePlacement();
}

void CAnchorDialog::OnInitDialog()
{
    // Runs once, so later shows keep the first minimum.
    if (m_layoutReady) {
        return;
    }
    // The size at the first show becomes the minimum, so the children never have to shrink below
    // their designed places.
    setMinimumSize(size());
    m_layoutReady = true;
    placeGrip();
}

void CAnchorDialog::ArrangeLayout()
{
    const int w = width();
    const int h = height();
    for (const AnchorRecord& a : m_anchors) {
        if (a.window.isNull()) {
            continue;
        }
        const int left = a.topLeftMargin.x() + anchored(w, a.topLeftAnchor.x());
        const int top = a.topLeftMargin.y() + anchored(h, a.topLeftAnchor.y());
        const int right = a.bottomRightMargin.x() + anchored(w, a.bottomRightAnchor.x());
        const int bottom = a.bottomRightMargin.y() + anchored(h, a.bottomRightAnchor.y());
        const QRect target(left, top, right - left, bottom - top);
        // Geometry is set only when it has changed, which avoids needless moves.
        if (target != a.window->geometry()) {
            a.window->setGeometry(target);
        }
    }
    placeGrip();
}

void CAnchorDialog::placeGrip()
{
    // Placed after the children are arranged and raised above them; it is hidden while the dialog
    // is maximised.
    m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    m_grip->setVisible(!isMaximized());
    m_grip->raise();
}

void CAnchorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Before the first show a resize only moves the grip, and anchored children stay where they
    // are.
    if (m_layoutReady) {
        ArrangeLayout();
    } else {
        placeGrip();
    }
}

void CAnchorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size before the saved placement is the minimum, and the children follow it.
    OnInitDialog();
    if (m_pendingPlacement) {
        const WindowPlacement placement = *m_pendingPlacement;
        // Taken out before use so it is applied only once.
        m_pendingPlacement.reset();
        applyPlacement(placement);
    }
}

void CAnchorDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Maximising or restoring shows or hides the grip.
        placeGrip();
    }
    QDialog::changeEvent(event);
}

void CAnchorDialog::hideEvent(QHideEvent* event)
{
    // Spontaneous hides, which come from the window system, do not save.
    if (m_saveRestore && !event->spontaneous()) {
        savePlacement();
    }
    QDialog::hideEvent(event);
}

WindowPlacement CAnchorDialog::CurrentPlacement() const
{
    // The normal frame rectangle, also while maximised or minimised.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // normalGeometry gives the restored client rectangle while the dialog is maximised or
    // minimised.
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : client;
    // The frame margins are added to the client rectangle: with the frame at x 100 and the client
    // at x 108, the outer left is the normal x less 8.
    const QRect outer(normal.x() - (client.x() - frame.x()), normal.y() - (client.y() - frame.y()),
                      normal.width() + frame.width() - client.width(), normal.height() + frame.height() - client.height());
    WindowPlacement p;
    p.left = outer.x();
    p.top = outer.y();
    p.right = outer.x() + outer.width();
    p.bottom = outer.y() + outer.height();
    p.showCommand = isMinimized() ? kShowMinimized : isMaximized() ? kShowMaximized : kShowNormal;
    // Marks a dialog minimised from maximised, so restoring maximises it again.
    p.flags = (isMinimized() && (windowState() & Qt::WindowMaximized)) ? kRestoreToMaximized : 0;
    return p;
}

void CAnchorDialog::savePlacement() const
{
    QSettings settings;
    settings.beginGroup(m_section);
    settings.setValue(m_entry, FormatPlacement(CurrentPlacement()));
}

void CAnchorDialog::restorePlacement()
{
    QSettings settings;
    settings.beginGroup(m_section);
    const auto placement = ParsePlacement(settings.value(m_entry).toString());
    if (!placement) {
        return;
    }
    // A missing or malformed entry leaves the dialog as it is. A hidden dialog applies the entry
    // at its next show, after its minimum size is set.
    if (isVisible()) {
        applyPlacement(*placement);
    } else {
        m_pendingPlacement = placement;
    }
}

void CAnchorDialog::applyPlacement(const WindowPlacement& placement)
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // The stored rectangle is the frame, but resize takes the client size: a stored width of 416
    // with 16 pixels of frame gives 400.
    const int extraWidth = frame.width() - client.width();
    const int extraHeight = frame.height() - client.height();
    move(placement.left, placement.top);
    resize(placement.right - placement.left - extraWidth, placement.bottom - placement.top - extraHeight);
    // A dialog that was closed minimised comes back as it would be restored, never
    // minimised and out of reach.
    const bool maximized = placement.showCommand == kShowMaximized
                           || (placement.showCommand == kShowMinimized && placement.flags == kRestoreToMaximized);
    setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

}  // namespace controls

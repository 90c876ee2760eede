// The editor view's display: painting with colours by address letter, the line-number
// column, the selection, scrolling, the caret and its position in the status bar.

#include "editor/view/coloured_text_runs.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/glyph_run_cache.h"
#include "editor/view/quorel_view.h"
#include "editor/view/row_strip.h"

#include <QThread>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace editor {

QRect CQuorelView::VisibleContent() const
{
    return QRect(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                 viewport()->height());
}

void CQuorelView::CalcLineNumberWidth()
{
    if (!m_bShowLineNumbers) {
        return;
    }
    const int digits = static_cast<int>(QString::number(GetLineCount()).size());
    m_nGutterWidth = (digits + 1) * m_numberMetrics->Width("9", false);
}

void CQuorelView::ResetScrollSizes()
{
    const int totalWidth = (GetLineCount() == 0 && m_nLongestWidth == 0) ? 200 : m_nLongestWidth + 300;
    const qint64 totalHeight = GetLineCount() == 0 ? 100 : qint64(GetLineCount()) * m_nLineHeight + 100;
    const QSize page = viewport()->size();
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<qint64>(totalHeight - page.height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(m_nLineHeight);
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(m_nLineHeight);
}

int CQuorelView::TextWidth(std::string_view bytes) const { return m_textMetrics->Width(bytes, !m_bSingleColor); }

QPoint CQuorelView::CaretPoint() const
{
    const TextPosition caret = m_editor.Caret();
    if (GetLineCount() == 0 || caret.line < 0 || caret.line >= GetLineCount()) {
        return QPoint(m_nGutterWidth, 0);
    }
    const std::string_view line = GetLines().Line(caret.line);
    const auto bytes = static_cast<std::size_t>(std::clamp(caret.column + 1, 0, static_cast<int>(line.size())));
    return QPoint(m_nGutterWidth + TextWidth(line.substr(0, bytes)), caret.line * m_nLineHeight);
}

QRect CQuorelView::CaretRect() const
{
    const QPoint p = CaretPoint() - VisibleContent().topLeft();
    return QRect(p.x(), p.y(), 2, m_nLineHeight);
}

void CQuorelView::PlaceCaret() { UpdateChangedRows(); }

bool CQuorelView::ScrollToCaret()
{
    if (GetLineCount() == 0) {
        return false;
    }
    TextPosition caret = m_editor.Caret();
    if (caret.column < -1 || caret.line < 0) {
        return false;
    }
    if (caret.line > GetLineCount() - 1) {
        caret.line = GetLineCount() - 1;
        m_editor.SetCaret(caret);
    }
    PlaceCaret();
    const QRect rect = CaretRect();
    const QRect client = viewport()->rect();
    const int step = 3 * m_nLineHeight;
    if (rect.y() > client.bottom()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    } else if (rect.y() >= client.top()) {
        if (rect.x() > client.right()) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + step);
        } else if (rect.x() < client.left()) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
        }
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - step);
    }
    ShowCaretPosition();
    return true;
}

void CQuorelView::ScrollSelStartToTopIfOutside(QPoint point)
{
    if (!VisibleContent().contains(point)) {
        verticalScrollBar()->setValue(m_editor.SelStart().line * m_nLineHeight);
    }
}

void CQuorelView::ScrollToSelection()
{
    TextPosition caret = m_editor.Caret();
    if (caret.column < -1 || caret.line < 0 || GetLineCount() == 0) {
        return;
    }
    caret.line = std::min(caret.line, GetLineCount() - 1);
    caret.column = std::min(caret.column, GetLines().LastColumn(caret.line));
    m_editor.SetCaret(caret);
    TextPosition start = m_editor.SelStart();
    if (start.line > GetLineCount() - 1) {
        start.line = GetLineCount() - 1;
        m_editor.SetSelStart(start);
    }
    ScrollSelStartToTopIfOutside(CaretPoint());
    PlaceCaret();
    ShowCaretPosition();
}

void CQuorelView::ScrollToSelStart() { ScrollSelStartToTopIfOutside(QPoint(0, m_editor.SelStart().line * m_nLineHeight)); }

void CQuorelView::EnsureLineVisible(int line) { ScrollSelStartToTopIfOutside(QPoint(0, line * m_nLineHeight)); }

QString CQuorelView::CaretStatusText() const
{
    const TextPosition caret = m_editor.Caret();
    if (caret.line < 0 || caret.line >= GetLineCount() || caret.column < -1) {
        return {};
    }
    return QStringLiteral("\t第 %1 of %2 行  ,第 %3 列").arg(caret.line + 1).arg(GetLineCount()).arg(caret.column + 2);
}

void CQuorelView::ShowCaretPosition() { m_host.SetCaretStatusText(CaretStatusText()); }

void CQuorelView::SelectLine(int line)
{
    // The simulation's runs report from their thread by queued calls, never directly.
    Q_ASSERT(QThread::currentThread() == thread());
    if (line < 0 || line >= GetLineCount()) {
        return;
    }
    m_editor.SetSelStart({line, -1});
    m_editor.SetSelEnd({line, GetLines().LastColumn(line)});
    viewport()->update();
    EnsureLineVisible(line);
}

void CQuorelView::OnSyncCaret()
{
    Q_ASSERT(QThread::currentThread() == thread());
    m_editor.SetCaret({m_editor.SelStart().line, 0});
    ShowCaretPosition();
}

void CQuorelView::wheelEvent(QWheelEvent* event)
{
    m_editor.EndTypingRun();
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + (delta < 0 ? m_nLineHeight : -m_nLineHeight));
    }
    event->accept();
}

void CQuorelView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ResetScrollSizes();
}

void CQuorelView::scrollContentsBy(int dx, int dy)
{
    // A move by whole rows moves the pixels (the line numbers go with their rows); only
    // the rows it uncovers, and any that now look different, are painted.
    if (dx == 0 && m_nLineHeight > 0 && dy % m_nLineHeight == 0) {
        // Only the band of rows that will look as they did moves (after an edit most
        // rows are drawn again anyway); the rows it uncovers are drawn by the scroll.
        CollectRowLooks();
        PaintedRows::ScrollBand band;
        const int rows = -dy / m_nLineHeight;
        if (m_paintedRows.ScrollBandBy(rows, CurrentScreenKey(), m_rowLooks,
                                       [this](const std::string& text) { return TextWidth(text); }, band)) {
            QWidget* port = viewport();
            // Every row's line number moves with its line; the text beside it moves only
            // in the band.
            const int textLeft = std::clamp(TextLeft(), 0, port->width());
            if (textLeft > 0) {
                port->scroll(0, dy, QRect(0, 0, textLeft, port->height()));
            }
            if (band.to > band.from) {
                const int top = (verticalScrollBar()->value() / m_nLineHeight) * m_nLineHeight - verticalScrollBar()->value();
                const int first = std::min(band.from, band.from + rows);
                const int last = std::max(band.to, band.to + rows);
                const int right = band.textWidth < 0 ? port->width()
                                                     : TextLeft() + band.textWidth + 2 * m_nLineHeight;
                const QRect area = QRect(textLeft, top + first * m_nLineHeight, std::clamp(right - textLeft, 0, port->width() - textLeft),
                                         (last - first) * m_nLineHeight)
                                       .intersected(port->rect());
                port->scroll(0, dy, area);
                if (!m_paintedCaret.isNull() && area.intersects(m_paintedCaret)) {
                    // A caret cut by the band's edge leaves parts at both places.
                    const bool whole = area.contains(m_paintedCaret);
                    if (!whole) {
                        port->update(m_paintedCaret);
                    }
                    m_paintedCaret.translate(0, dy);
                    if (!whole) {
                        port->update(m_paintedCaret);
                    }
                }
            }
            UpdateChangedRows();
            return;
        }
    }
    if (dx == 0 && m_nLineHeight > 0 && dy % m_nLineHeight == 0 &&
        m_paintedRows.ScrolledBy(-dy / m_nLineHeight, CurrentScreenKey())) {
        viewport()->scroll(0, dy);
        if (!m_paintedCaret.isNull()) {
            m_paintedCaret.translate(0, dy);
        }
        UpdateChangedRows();
        return;
    }
    m_paintedRows.Forget();
    viewport()->update();
}

ScreenKey CQuorelView::CurrentScreenKey() const
{
    ScreenKey key;
    key.scrollX = horizontalScrollBar()->value();
    key.scrollY = verticalScrollBar()->value();
    key.width = viewport()->width();
    key.height = viewport()->height();
    key.gutterWidth = m_nGutterWidth;
    key.lineHeight = m_nLineHeight;
    key.lineNumbers = m_bShowLineNumbers;
    key.singleColour = m_bSingleColor;
    return key;
}

void CQuorelView::CollectRowLooks()
{
    // The start colours follow the paint's rules: black at the top, the line-number
    // colour on every row when numbers are shown, else the colour the row above ended in.
    constexpr int kBlack = -2;
    constexpr int kNumberColour = -3;
    constexpr int kSingleColour = -4;
    const RowLooksSource source{GetLines().Version(), m_editor.HasText(), verticalScrollBar()->value(), viewport()->height(),
                                m_nLineHeight, m_editor.SelStart(), m_editor.SelEnd(), m_bSingleColor, m_bShowLineNumbers};
    if (m_rowLooksSource == source) {
        return;
    }
    m_rowLooksSource = source;
    const int first = verticalScrollBar()->value() / m_nLineHeight;
    const int top = first * m_nLineHeight - verticalScrollBar()->value();
    const int count = m_editor.HasText() ? GetLineCount() : 0;
    int rows = 0;
    for (int i = first; i < count && top + (i - first) * m_nLineHeight < viewport()->height(); ++i) {
        ++rows;
    }
    m_rowLooks.resize(static_cast<std::size_t>(std::max(0, rows)));
    const TextPosition selStart = m_editor.SelStart();
    const TextPosition selEnd = m_editor.SelEnd();
    const bool selection = !(selStart.line == -1 || selEnd.line == -1 || selStart == selEnd || selStart.column < -1 ||
                             selEnd.column < -1);
    const TextPosition a = selStart.line <= selEnd.line ? selStart : selEnd;
    const TextPosition b = selStart.line <= selEnd.line ? selEnd : selStart;
    int colour = kBlack;
    for (int k = 0; k < rows; ++k) {
        const int line = first + k;
        const std::string_view text = GetLines().Line(line);
        RowLook& look = m_rowLooks[static_cast<std::size_t>(k)];
        look.text.assign(text);
        if (m_bSingleColor) {
            colour = kSingleColour;
        } else if (m_bShowLineNumbers) {
            colour = kNumberColour;
        }
        look.startColour = colour;
        if (!m_bSingleColor) {
            ForEachColouredPiece(WithoutLineEnd(text), [&colour](const ColouredPiece& piece) {
                colour = piece.colour >= 0 ? piece.colour : colour;
                return true;
            });
        }
        look.selectionFrom = 0;
        look.selectionTo = 0;
        if (selection && line >= a.line && line <= b.line) {
            const int size = static_cast<int>(text.size());
            const auto prefix = [size](int column) { return std::clamp(column + 1, 0, size); };
            int from = line == a.line ? prefix(a.column) : 0;
            int to = line == b.line ? prefix(b.column) : size;
            if (a.line == b.line) {
                from = prefix(a.column);
                to = prefix(b.column);
            }
            look.selectionFrom = std::min(from, to);
            look.selectionTo = std::max(from, to);
        }
    }
}

void CQuorelView::UpdateChangedRows()
{
    QWidget* port = viewport();
    if (m_nLineHeight <= 0) {
        port->update();
        return;
    }
    CollectRowLooks();
    const PaintedRows::Plan& plan = m_paintedRows.PlanUpdate(CurrentScreenKey(), GetLineCount(), m_rowLooks,
                                                             [this](const std::string& text) { return TextWidth(text); });
    if (plan.everything) {
        port->update();
        return;
    }
    const int lineHeight = m_nLineHeight;
    const int top = (verticalScrollBar()->value() / lineHeight) * lineHeight - verticalScrollBar()->value();
    if (plan.shift != 0) {
        // The line numbers stay where they are; only the text beside them moves, and only
        // as far right as any row there has text, before or after (and a margin for glyphs
        // that reach past their advance, and the caret): beyond that all is background.
        const int fromRow = std::min(plan.shiftTo, plan.shiftTo - plan.shift);
        const int textLeft = std::max(0, TextLeft());
        const int areaTop = std::max(0, top + fromRow * lineHeight);
        const int right = plan.movedWidth < 0 ? port->width()
                                              : TextLeft() + plan.movedWidth + 2 * lineHeight;
        const QRect area(textLeft, areaTop, std::clamp(right - textLeft, 0, port->width() - textLeft), port->height() - areaTop);
        port->scroll(0, plan.shift * lineHeight, area);
        if (!m_paintedCaret.isNull() && area.intersects(m_paintedCaret)) {
            port->update(m_paintedCaret.translated(0, plan.shift * lineHeight));
        }
    }
    // The rows are drawn again only as far right as the widest of their texts reaches,
    // before or after, with the same margin as a move; one width for all of them keeps the
    // painted region a few plain rectangles, which clip fastest.
    int widest = 0;
    for (const PaintedRows::Plan::Row& row : plan.repaint) {
        widest = row.textWidth < 0 ? port->width() : std::max(widest, row.textWidth);
        if (widest == port->width()) {
            break;
        }
    }
    // A row known as painted keeps its line number (the row is the same line's place), so
    // only the text beside it is drawn again.
    const int right =
        widest == port->width() ? widest : std::clamp(TextLeft() + 2 * lineHeight + widest, 0, port->width());
    const int left = widest == port->width() ? 0 : std::clamp(TextLeft(), 0, right);
    // Rows next to each other go as one rectangle: each rectangle is merged into the
    // region waiting for the paint, at a cost that grows with what that region holds, and
    // a screen at a new place repaints every row.
    const std::vector<PaintedRows::Plan::Row>& rows = plan.repaint;
    for (std::size_t k = 0; k < rows.size();) {
        std::size_t end = k + 1;
        while (end < rows.size() && rows[end].row == rows[end - 1].row + 1) {
            ++end;
        }
        port->update(QRect(left, top + rows[k].row * lineHeight, right - left, static_cast<int>(end - k) * lineHeight));
        k = end;
    }
    const QRect caret = hasFocus() ? CaretRect() : QRect();
    if (caret != m_paintedCaret) {
        port->update(m_paintedCaret);
        port->update(caret);
    }
}

void CQuorelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    DrawRows(painter, viewport()->rect(), event->region(), true);
    const QRect caret = hasFocus() ? CaretRect() : QRect();
    if (!caret.isNull()) {
        painter.fillRect(caret, Qt::black);
    }
    m_bPainted = true;
    // The memory the next edit writes is made ready now the screen is painted, not
    // while the user waits for that edit.
    if (!m_bSparePosted && Editor().ReadyMemoryLow()) {
        m_bSparePosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_bSparePosted = false;
            Editor().PrepareReadyMemory();
        }, Qt::QueuedConnection);
    }

    // What the screen shows now, unless this paint went elsewhere (a grab of the view):
    // rows painted whole take their looks, rows painted in part become unknown unless
    // they look as they did.
    QBackingStore* store = viewport()->backingStore();
    if (m_nLineHeight <= 0 || store == nullptr || painter.paintEngine() == nullptr ||
        painter.paintEngine()->paintDevice() != store->paintDevice()) {
        return;
    }
    const QRegion& region = event->region();
    if (region.intersects(caret) || region.intersects(m_paintedCaret)) {
        m_paintedCaret = caret;
    }
    CollectRowLooks();
    const int width = viewport()->width();
    const int top = (verticalScrollBar()->value() / m_nLineHeight) * m_nLineHeight - verticalScrollBar()->value();
    const auto rowRect = [&](int row) { return QRect(0, top + row * m_nLineHeight, width, m_nLineHeight); };
    // A row is whole when painted as far right as its text reached before and reaches now
    // (beyond that it was and is background), or all across when what it showed is not known.
    const int textRight = TextLeft() + 2 * m_nLineHeight;
    m_paintedRows.Painted(
        CurrentScreenKey(), GetLineCount(), m_rowLooks,
        [&](int row, const RowLook* before) {
            QRect rect = rowRect(row).intersected(viewport()->rect());
            const auto covered = [&region](const QRect& part) {
                return region.rectCount() == 1 ? region.boundingRect().contains(part) : region.intersected(part) == QRegion(part);
            };
            if (rect.isEmpty() || covered(rect)) {
                // The part of the row the texts reach lies within the row: whole either way.
                return true;
            }
            if (before != nullptr && rect.left() <= TextLeft() && m_nLineHeight > 0 && !region.intersects(rect)) {
                // Untouched by the paint: the part the texts reach starts at the text's left
                // edge and is never empty there, whatever the texts' widths, so it is not whole
                // unless the row ends left of that edge. Most rows of a key's paint are these,
                // and their texts are not measured.
                return rect.right() < TextLeft();
            }
            if (before != nullptr) {
                // The line number was right already: the row's place did not change.
                rect.setLeft(std::max(rect.left(), TextLeft()));
                const int reach = textRight + std::max(TextWidth(before->text), TextWidth(m_rowLooks[static_cast<std::size_t>(row)].text));
                rect.setRight(std::min(rect.right(), reach - 1));
            }
            return rect.isEmpty() || covered(rect);
        },
        [&](int row) { return region.intersects(rowRect(row)); });
}

void CQuorelView::DrawText(QPainter& painter, const QRect& target) { DrawText(painter, target, QRegion(target)); }

void CQuorelView::DrawText(QPainter& painter, const QRect& target, const QRegion& exposedRegion)
{
    DrawRows(painter, target, exposedRegion, false);
}

template <class Row, class Number, class Piece>
bool CQuorelView::VisitShownPieces(const QRect& target, const QRegion& exposedRegion, int& lastShown, Row&& row,
                                   Number&& number, Piece&& piece)
{
    const int scrollY = verticalScrollBar()->value();
    const int scrollX = horizontalScrollBar()->value();
    const int lineHeight = m_nLineHeight;
    const int first = scrollY / lineHeight;
    const int top = target.top() + first * lineHeight - scrollY;
    const int gutterRight = target.left() + TextLeft();
    const int count = GetLineCount();
    const int ascent = m_textMetrics->Ascent();
    const bool split = !m_bSingleColor;
    // The text colour carries over from one drawing to the next, as a device context's does.
    QColor colour = Qt::black;
    lastShown = first - 1;
    for (int i = first; i < count; ++i) {
        const int y = top + (i - first) * lineHeight;
        if (y > target.bottom()) {
            break;
        }
        lastShown = i;
        if (RowHidden(target, exposedRegion, y)) {
            // Not drawn, but the colour a row ends in may carry to the next (with line
            // numbers each row starts in their colour: a hidden row's text is not looked up).
            if (!m_bShowLineNumbers && !m_bSingleColor) {
                ForEachColouredPiece(WithoutLineEnd(GetLines().Line(i)), [&](const ColouredPiece& shown) {
                    colour = shown.colour >= 0 ? m_crLetter[static_cast<std::size_t>(shown.colour)] : colour;
                    return true;
                });
            }
            continue;
        }
        const std::string_view text = WithoutLineEnd(GetLines().Line(i));
        row(y, i);
        if (m_bShowLineNumbers) {
            char digits[16];
            const std::string_view digitText(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, i + 1).ptr - digits));
            const int width = m_numberMetrics->Width(digitText, false);
            colour = m_crLineNumber;
            if (!number(QPoint(target.left() - scrollX + (m_nGutterWidth - width) / 2,
                               y + (lineHeight - m_numberMetrics->Height()) / 2 + m_numberMetrics->Ascent()),
                        digitText, colour)) {
                return false;
            }
        }
        if (m_bSingleColor) {
            colour = m_crSingle;
            if (!piece(QPoint(gutterRight, y + ascent), text, colour)) {
                return false;
            }
            continue;
        }
        int x = gutterRight;
        bool drawn = true;
        ForEachColouredPiece(text, [&](const ColouredPiece& shown) {
            if (shown.colour >= 0) {
                colour = m_crLetter[static_cast<std::size_t>(shown.colour)];
            }
            // Past the right edge nothing is seen, but the letters still set the colour
            // that the next line starts with.
            if (x <= target.right()) {
                const int width = m_textMetrics->Width(shown.bytes, split);
                if (x + width >= target.left()) {
                    drawn = piece(QPoint(x, y + ascent), shown.bytes, colour);
                }
                x += width;
            }
            return drawn;
        });
        if (!drawn) {
            return false;
        }
    }
    return true;
}

bool CQuorelView::ComposeRows(QPainter& painter, const QRect& target, const QRegion& exposedRegion, int& lastShown,
                              bool& selectionDone)
{
    QImage::Format format = QImage::Format_Invalid;
    if (!m_editor.HasText() || !RowStrip::CanWrite(painter, format)) {
        return false;
    }
    if (!m_rowStrip) {
        m_rowStrip = std::make_unique<RowStrip>();
    }
    m_textGlyphs->NewPaint(format, painter.renderHints());
    m_numberGlyphs->NewPaint(format, painter.renderHints());
    const QRect exposed = exposedRegion.boundingRect().intersected(target);
    const int gutterRight = target.left() + TextLeft();
    // The line numbers' glyphs are made over the gutter and must stay on it; the text's
    // over the page's background, right of the gutter when there is one.
    const int textLeft = m_bShowLineNumbers ? gutterRight : INT_MIN;
    const quint32 gutter = m_textGlyphs->Pixel(m_crGutter);
    const quint32 page = m_textGlyphs->Pixel(m_crBack);
    RowStrip& strip = *m_rowStrip;
    strip.Start(painter, exposedRegion, m_nLineHeight);
    TextPosition a;
    TextPosition b;
    const bool selection = SelectionBounds(a, b);
    selectionDone = strip.CanInvert();
    const bool composed = VisitShownPieces(
        target, exposedRegion, lastShown,
        [&](int y, int line) {
            strip.BeginRow(y);
            if (selection && selectionDone) {
                const auto [left, right] = SelectedSpan(line, a, b);
                strip.InvertInRow(gutterRight + left, gutterRight + right);
            }
            if (m_bShowLineNumbers) {
                strip.Fill(target.left(), gutterRight, gutter);
                strip.Fill(gutterRight, target.right() + 1, page);
            } else {
                strip.Fill(target.left(), target.right() + 1, page);
            }
        },
        [&](QPoint origin, std::string_view digits, const QColor& colour) {
            // Left of the viewport nothing lands.
            return m_numberGlyphs->Compose(strip, origin, digits, colour, m_crGutter, INT_MIN, gutterRight);
        },
        [&](QPoint origin, std::string_view bytes, const QColor& colour) {
            return m_textGlyphs->Compose(strip, origin, bytes, colour, m_crBack, textLeft, INT_MAX);
        });
    if (!composed) {
        return false;
    }
    // Below the last row only the background shows.
    const QRect below = QRect(QPoint(target.left(), strip.Bottom()), target.bottomRight()).intersected(exposed);
    if (!below.isEmpty()) {
        FillBackground(painter, target, below);
    }
    return true;
}

void CQuorelView::FillBackground(QPainter& painter, const QRect& target, const QRect& area)
{
    const int gutterRight = target.left() + TextLeft();
    if (m_bShowLineNumbers) {
        painter.fillRect(QRect(target.left(), target.top(), std::max(0, gutterRight - target.left()), target.height())
                             .intersected(area),
                         m_crGutter);
        painter.fillRect(QRect(gutterRight, target.top(), target.right() - gutterRight + 1, target.height()).intersected(area),
                         m_crBack);
    } else {
        painter.fillRect(target.intersected(area), m_crBack);
    }
}

int CQuorelView::TextLeft() const { return m_nGutterWidth - horizontalScrollBar()->value(); }

bool CQuorelView::RowHidden(const QRect& target, const QRegion& exposed, int y) const
{
    const QRect bounds = exposed.boundingRect();
    return y + m_nLineHeight <= bounds.top() || y > bounds.bottom() ||
           !exposed.intersects(QRect(target.left(), y, target.width(), m_nLineHeight));
}

bool CQuorelView::SelectionBounds(TextPosition& a, TextPosition& b) const
{
    a = m_editor.SelStart();
    b = m_editor.SelEnd();
    if (a.line == -1 || b.line == -1 || a == b || a.column < -1 || b.column < -1) {
        return false;
    }
    if (b.line < a.line) {
        std::swap(a, b);
    }
    return true;
}

std::pair<int, int> CQuorelView::SelectedSpan(int line, TextPosition a, TextPosition b) const
{
    if (line < a.line || line > b.line) {
        return {0, 0};
    }
    const auto prefix = [&](int column) {
        const std::string_view text = GetLines().Line(line);
        return TextWidth(text.substr(0, static_cast<std::size_t>(std::clamp(column + 1, 0, static_cast<int>(text.size())))));
    };
    int left = 0;
    int right = 0;
    if (a.line == b.line) {
        left = prefix(a.column);
        right = prefix(b.column);
    } else if (line == a.line) {
        left = prefix(a.column);
        right = TextWidth(GetLines().Line(line));
    } else if (line == b.line) {
        right = prefix(b.column);
    } else {
        right = TextWidth(GetLines().Line(line));
    }
    return {std::min(left, right), std::max(left, right)};
}

void CQuorelView::DrawRows(QPainter& painter, const QRect& target, const QRegion& exposedRegion, bool copyGlyphs)
{
    const QRect exposed = exposedRegion.boundingRect();
    const int lineHeight = m_nLineHeight;
    const int first = verticalScrollBar()->value() / lineHeight;
    const int top = target.top() + first * lineHeight - verticalScrollBar()->value();
    const int gutterRight = target.left() + TextLeft();
    int lastDrawn = first - 1;
    // Rows put together from glyph blocks where every glyph allows it (with the selection
    // inverted in them where that is known to match Qt's), else drawn by Qt.
    bool selectionDone = false;
    const bool composed = copyGlyphs && ComposeRows(painter, target, exposedRegion, lastDrawn, selectionDone);
    if (!composed) {
        FillBackground(painter, target, exposed);
        if (!m_editor.HasText()) {
            return;
        }
        // The pen is set only when its colour changes: a pen change costs more than a short piece.
        QColor penColour;
        const auto usePen = [&painter, &penColour](const QColor& wanted) {
            if (wanted != penColour) {
                painter.setPen(wanted);
                penColour = wanted;
            }
        };
        VisitShownPieces(
            target, exposedRegion, lastDrawn, [](int, int) {},
            [&](QPoint origin, std::string_view digits, const QColor& colour) {
                usePen(colour);
                m_numberGlyphs->Draw(painter, origin, digits);
                return true;
            },
            [&](QPoint origin, std::string_view bytes, const QColor& colour) {
                usePen(colour);
                m_textGlyphs->Draw(painter, origin, bytes);
                return true;
            });
    }

    // The selection, inverted.
    TextPosition a;
    TextPosition b;
    if ((composed && selectionDone) || !SelectionBounds(a, b)) {
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int i = std::max(first, a.line); i <= std::min(lastDrawn, b.line); ++i) {
        const int y = top + (i - first) * lineHeight;
        if (RowHidden(target, exposedRegion, y)) {
            continue;
        }
        const auto [left, right] = SelectedSpan(i, a, b);
        if (right > left) {
            painter.fillRect(QRect(gutterRight + left, y, right - left, lineHeight), Qt::white);
        }
    }
    painter.restore();
}

}  // namespace editor

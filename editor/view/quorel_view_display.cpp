// The editor view's display: painting with colours by address letter, the line-number
// column, the selection, scrolling, the caret and its position in the status bar.

#include "editor/view/coloured_text_runs.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/glyph_run_cache.h"
#include "editor/view/quorel_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <charconv>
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

void CQuorelView::PlaceCaret() { viewport()->update(); }

void CQuorelView::ScrollToCaret()
{
    if (GetLineCount() == 0) {
        return;
    }
    TextPosition caret = m_editor.Caret();
    if (caret.column < -1 || caret.line < 0) {
        return;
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
    m_editor.SetCaret({m_editor.SelStart().line, 0});
    ShowCaretPosition();
}

bool CQuorelView::event(QEvent* event)
{
    if (event->type() == kSyncCaretEvent) {
        OnSyncCaret();
        return true;
    }
    return QAbstractScrollArea::event(event);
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

void CQuorelView::scrollContentsBy(int, int) { viewport()->update(); }

void CQuorelView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    DrawText(painter, viewport()->rect());
    if (hasFocus()) {
        painter.fillRect(CaretRect(), Qt::black);
    }
    m_bPainted = true;
}

void CQuorelView::DrawText(QPainter& painter, const QRect& target)
{
    const int scrollY = verticalScrollBar()->value();
    const int scrollX = horizontalScrollBar()->value();
    const int lineHeight = m_nLineHeight;
    const int first = scrollY / lineHeight;
    const int top = target.top() + first * lineHeight - scrollY;
    const int gutterRight = target.left() + m_nGutterWidth - scrollX;

    if (m_bShowLineNumbers) {
        painter.fillRect(QRect(target.left(), target.top(), std::max(0, gutterRight - target.left()), target.height()),
                         m_crGutter);
        painter.fillRect(QRect(gutterRight, target.top(), target.right() - gutterRight + 1, target.height()), m_crBack);
    } else {
        painter.fillRect(target, m_crBack);
    }
    if (!m_editor.HasText()) {
        return;
    }
    const int count = GetLineCount();
    const int ascent = m_textMetrics->Ascent();
    const bool split = !m_bSingleColor;
    // The text colour carries over from one drawing to the next, as a device context's does.
    QColor colour = Qt::black;
    int lastDrawn = first - 1;
    for (int i = first; i < count; ++i) {
        const int y = top + (i - first) * lineHeight;
        if (y > target.bottom()) {
            break;
        }
        lastDrawn = i;
        const std::string_view text = WithoutLineEnd(GetLines().Line(i));
        if (m_bShowLineNumbers) {
            char digits[16];
            const std::string_view number(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, i + 1).ptr - digits));
            const int width = m_numberMetrics->Width(number, false);
            colour = m_crLineNumber;
            painter.setPen(colour);
            m_numberGlyphs->Draw(painter,
                                 QPoint(target.left() - scrollX + (m_nGutterWidth - width) / 2,
                                        y + (lineHeight - m_numberMetrics->Height()) / 2 + m_numberMetrics->Ascent()),
                                 number);
        }
        int x = gutterRight;
        if (m_bSingleColor) {
            colour = m_crSingle;
            painter.setPen(colour);
            m_textGlyphs->Draw(painter, QPoint(x, y + ascent), text);
            continue;
        }
        ForEachColouredPiece(text, [&](const ColouredPiece& piece) {
            if (piece.colour >= 0) {
                colour = m_crLetter[static_cast<std::size_t>(piece.colour)];
            }
            // Past the right edge nothing is seen, but the letters still set the colour
            // that the next line starts with.
            if (x <= target.right()) {
                const int width = m_textMetrics->Width(piece.bytes, split);
                if (x + width >= target.left()) {
                    painter.setPen(colour);
                    m_textGlyphs->Draw(painter, QPoint(x, y + ascent), piece.bytes);
                }
                x += width;
            }
            return true;
        });
    }

    // The selection, inverted.
    TextPosition a = m_editor.SelStart();
    TextPosition b = m_editor.SelEnd();
    if (a.line == -1 || b.line == -1 || a == b || a.column < -1 || b.column < -1) {
        return;
    }
    if (b.line < a.line) {
        std::swap(a, b);
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    auto prefix = [&](int line, int column) {
        const std::string_view text = GetLines().Line(line);
        return TextWidth(text.substr(0, static_cast<std::size_t>(std::clamp(column + 1, 0, static_cast<int>(text.size())))));
    };
    for (int i = std::max(first, a.line); i <= std::min(lastDrawn, b.line); ++i) {
        const int y = top + (i - first) * lineHeight;
        int left = 0;
        int right = 0;
        if (a.line == b.line) {
            left = prefix(i, a.column);
            right = prefix(i, b.column);
        } else if (i == a.line) {
            left = prefix(i, a.column);
            right = TextWidth(GetLines().Line(i));
        } else if (i == b.line) {
            right = prefix(i, b.column);
        } else {
            right = TextWidth(GetLines().Line(i));
        }
        if (left > right) {
            std::swap(left, right);
        }
        if (right > left) {
            painter.fillRect(QRect(gutterRight + left, y, right - left, lineHeight), Qt::white);
        }
    }
    painter.restore();
}

}  // namespace editor

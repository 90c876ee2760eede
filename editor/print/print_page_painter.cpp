/*
 * Paints one page of the program text, plus its header and footer, onto a painter. PaintPage picks
 * the page's slice of lines from linesPerPage and draws each line one line height below the last,
 * using the text font. It then switches to the line-number font for the header and footer. Lines
 * are drawn in one colour or split into coloured pieces whose colour carries over between lines of
 * a page. Drawing stops at the right edge, and the cancel flag is checked before every line.
 */
#include "editor/print/print_page_painter.h"

#include "editor/view/coloured_text_runs.h"
#include "platform/gbk.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace editor::print {

namespace {

// Width of the header and footer rules, device units.
constexpr int kRuleWidth = 3;
// The rules stop this far short of the margins.
constexpr int kRuleInset = 100;
// Rules and their texts keep a tenth of a line from the text.
constexpr int kRuleGapDivisor = 10;

}  // namespace

CPrintPagePainter::CPrintPagePainter(const CProgramText& lines, const PrintOptions& options, const PrintLayout& layout,
                                     const QString& path, const QPaintDevice& device)
    : m_lines(lines),
      m_options(options),
      m_layout(layout),
      m_path(path),
      m_textFont(printerFont(options.textFont, device)),
      m_numberFont(printerFont(options.lineNumberFont, device))
{
}

void CPrintPagePainter::PaintPage(QPainter& painter, int page, const std::atomic<bool>* cancel) const
{
    painter.save();
    painter.setFont(m_textFont);
    const int first = m_layout.linesPerPage * (page - 1);
    const int end = std::min(m_layout.linesPerPage * page, m_lines.GetLineCount());
    QColor colour = Qt::black;
    int y = m_layout.topMargin;
    for (int i = first; i < end; ++i) {
        if (cancel != nullptr && cancel->load()) {
            painter.restore();
            return;
        }
        PaintLine(painter, WithoutLineEnd(m_lines.Line(i)), y, colour);
        y += m_layout.lineHeight;
    }
    painter.restore();
    if (m_options.header.enabled || m_options.footer.enabled) {
        painter.save();
        painter.setFont(m_numberFont);
        PaintHeaderFooter(painter, page);
        painter.restore();
    }
}

void CPrintPagePainter::PaintLine(QPainter& painter, std::string_view text, int y, QColor& colour) const
{
    if (m_layout.leftMargin >= m_layout.rightEdge) {
        return;
    }
    const QFontMetrics metrics(m_textFont, painter.device());
    const int baseline = y + metrics.ascent();
    int x = m_layout.leftMargin;
    if (m_options.singleColour) {
        painter.setPen(m_options.single);
        painter.drawText(QPoint(x, baseline), platform::fromGbk(text));
        return;
    }
    ForEachColouredPiece(text, [&](const ColouredPiece& piece) {
        if (x >= m_layout.rightEdge) {
            return false;
        }
        std::string_view bytes = piece.bytes;
        // A piece with a colour index changes the colour and is drawn whole; a piece without one
        // is cut to fit the remaining width.
        if (piece.colour >= 0) {
            colour = m_options.letters[static_cast<std::size_t>(piece.colour)];
        } else {
            // A run goes on while its estimated end stays left of the edge.
            std::size_t taken = 1;
            // With x at 100, a character width of 20 and the edge at 200, taken stops at 5,
            // because 100 + 5 * 20 is not less than 200.
            while (taken < bytes.size() && x + static_cast<int>(taken) * m_layout.charWidth < m_layout.rightEdge) {
                ++taken;
            }
            bytes = platform::cutGbk(bytes, taken);
        }
        const QString shown = platform::fromGbk(bytes);
        painter.setPen(colour);
        painter.drawText(QPoint(x, baseline), shown);
        x += metrics.horizontalAdvance(shown);
        // Returning false after a cut piece skips the rest of the line's pieces.
        return bytes.size() == piece.bytes.size();
    });
}

void CPrintPagePainter::PaintHeaderFooter(QPainter& painter, int page) const
{
    const QFontMetrics metrics(m_numberFont, painter.device());
    const int gap = m_layout.lineHeight / kRuleGapDivisor;
    const int headerRule = m_layout.topMargin - gap;
    // The footer rule sits a gap below the last line a full page can hold, so it stays in place on
    // a short last page.
    const int footerRule = m_layout.lineHeight * m_layout.linesPerPage + gap + m_layout.topMargin;
    painter.setPen(QPen(Qt::black, kRuleWidth, Qt::SolidLine));
    const auto textOf = [&](const HeaderFooter& part) {
        switch (part.item) {
        case PrintItem::PageNumber:
            return QString::number(page);
        case PrintItem::PageOfPages:
            return QStringLiteral("第%1页 共%2页").arg(page).arg(m_layout.pages);
        case PrintItem::FileName:
            return m_path;
        case PrintItem::Date:
        case PrintItem::CustomText:
            break;
        }
        return part.text;
    };
    const auto xOf = [&](const HeaderFooter& part, const QString& text) {
        const int width = metrics.horizontalAdvance(text);
        switch (part.position) {
        case PrintPosition::Left:
            return m_layout.leftMargin;
        case PrintPosition::Centre:
            // Centred on the whole printable width, not on the space between the margins.
            return m_layout.width / 2 - width / 2;
        case PrintPosition::Right:
            break;
        }
        return m_layout.rightEdge - width;
    };
    const int ruleLeft = m_layout.leftMargin + kRuleInset;
    const int ruleRight = m_layout.rightEdge - kRuleInset;
    if (m_options.header.enabled) {
        painter.drawLine(ruleLeft, headerRule, ruleRight, headerRule);
        const QString text = textOf(m_options.header);
        // The header text sits a further gap above its rule, while the footer text starts a gap
        // below its own rule.
        const int top = headerRule - gap - metrics.height();
        painter.drawText(QPoint(xOf(m_options.header, text), top + metrics.ascent()), text);
    }
    if (m_options.footer.enabled) {
        painter.drawLine(ruleLeft, footerRule, ruleRight, footerRule);
        const QString text = textOf(m_options.footer);
        const int top = footerRule + gap;
        painter.drawText(QPoint(xOf(m_options.footer, text), top + metrics.ascent()), text);
    }
}

}  // namespace editor::print

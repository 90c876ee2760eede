// Rows put together from glyph blocks must show exactly what Qt's own drawing of the same
// text shows, on a real window, for the fonts the program offers by default; and the
// blocks must be refused where copying cannot give Qt's pixels (an underline, glyphs whose
// ink overlaps).

#include "editor/view/additive_glyphs.h"
#include "editor/view/glyph_atlas.h"
#include "editor/view/glyph_run_cache.h"
#include "editor/view/row_strip.h"

#include "platform/gbk.h"
#include "support/hang_bound.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using editor::GlyphRunCache;
using editor::RowStrip;

// Draws its rows with Qt, or puts them together from blocks, in its paint.
class RowsWidget final : public QWidget {
public:
    RowsWidget(const QFont& font, std::vector<std::string> rows) : m_font(font), m_rows(std::move(rows))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        const QFontMetrics metrics(m_font);
        m_lineHeight = metrics.height();
        m_ascent = metrics.ascent();
        resize(420, m_lineHeight * static_cast<int>(m_rows.size()) + 6);
    }

    // Paints now, copying or drawing; true when every row was copied.
    bool paintRows(bool copy)
    {
        m_copy = copy;
        m_copied = false;
        repaint();
        return m_copied;
    }
    QImage shown()
    {
        return screen()->grabWindow(winId(), 0, 0, width(), height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        // Leading glyphs start off whole pixels in the lines below (a second piece starts
        // where the first one's advance ends).
        const auto origin = [&](std::size_t row) { return QPoint(3, 2 + static_cast<int>(row) * m_lineHeight + m_ascent); };
        if (!m_copy) {
            painter.setPen(m_colour);
            for (std::size_t row = 0; row < m_rows.size(); ++row) {
                m_drawn.Draw(painter, origin(row), m_rows[row]);
            }
            return;
        }
        QImage::Format format = QImage::Format_Invalid;
        if (!RowStrip::CanWrite(painter, format)) {
            return;
        }
        m_copies.NewPaint(format, painter.renderHints());
        m_strip.Start(painter, event->region(), m_lineHeight);
        m_copied = true;
        for (std::size_t row = 0; row < m_rows.size() && m_copied; ++row) {
            m_strip.BeginRow(2 + static_cast<int>(row) * m_lineHeight);
            m_strip.Fill(0, width(), m_copies.Pixel(m_background));
            m_copied = m_copies.Compose(m_strip, origin(row), m_rows[row], m_colour, m_background, INT_MIN, INT_MAX);
        }
    }

private:
    QFont m_font;
    std::vector<std::string> m_rows;
    GlyphRunCache m_drawn{m_font};
    GlyphRunCache m_copies{m_font};
    RowStrip m_strip;
    QColor m_background{250, 250, 236};
    QColor m_colour{20, 90, 160};
    int m_lineHeight = 0;
    int m_ascent = 0;
    bool m_copy = false;
    bool m_copied = false;
};

QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

enum class Copy { Must, Never, May };

struct Case {
    const char* what;
    QFont font;
    std::vector<std::string> rows;
    Copy copy;  // whether the blocks must be taken
};

// The rows as Qt draws them, and as copied when the copy is taken (a paint makes a limited
// number of blocks: a few paints fill the atlas).
void expectAsQtDraws(const Case& test)
{
    RowsWidget widget(test.font, test.rows);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget, testsupport::kHangBoundMs)) << test.what;
    widget.paintRows(false);
    const QImage drawn = widget.shown();
    bool copied = false;
    for (int paint = 0; paint < 8 && !copied; ++paint) {
        copied = widget.paintRows(true);
    }
    if (test.copy != Copy::May) {
        EXPECT_EQ(copied, test.copy == Copy::Must) << test.what;
    }
    if (copied) {
        const QImage shown = widget.shown();
        ASSERT_EQ(shown.size(), drawn.size()) << test.what;
        EXPECT_TRUE(shown == drawn) << "copied rows differ from Qt's drawing: " << test.what;
    }
}

const std::vector<std::string> kProgram = {
    "N10 G90 G54 X-12.5 Y40.25",  "(ROUGH POCKET) T3 M6",   "G1 Z-2.5 F800 #1=2.75",
    "X123.456Y-7.89Z0.001 S12000", "%/ IJK 0123456789 ;:.,", "G2 X10 Y10 R5 [a+b]*c",
};

// Number runs as the coloured drawing cuts them from CAM lines: placed from their
// characters' own glyphs where the font allows it.
const std::vector<std::string> kNumberRuns = {"12.345 ", "-0.001", "+250 ", "1 2  3", "9.9-8.8+7.7", "0000000", " .5"};

TEST(GlyphCopyTest, CopiedRowsShowWhatQtDrawsForTheOfferedFonts)
{
    const QString programFace = QStringLiteral("WenQuanYi Micro Hei Mono");
    const std::vector<Case> cases = {
        // The program's text and line-number fonts as it ships them.
        {"the program's text font", pixelFont(programFace, 16), kProgram, Copy::Must},
        {"the program's line-number font", pixelFont(programFace, 14), {"1", "42", "5000001", "19999999"}, Copy::Must},
        // What 宋体 falls back to: its glyphs at fractional places touch their neighbours'
        // pixels, so Qt draws most of its rows.
        {"the proportional CJK face", pixelFont(QStringLiteral("WenQuanYi Micro Hei"), 16), kProgram, Copy::May},
        {"a fixed-pitch face", pixelFont(QStringLiteral("DejaVu Sans Mono"), 13), kProgram, Copy::Must},
        {"a proportional face", pixelFont(QStringLiteral("DejaVu Sans"), 15), {"N10 G90 X1.5", "T3 M6", "0123456789"}, Copy::Must},
        {"number runs in the program's text font", pixelFont(programFace, 16), kNumberRuns, Copy::Must},
        {"number runs in the line-number font", pixelFont(programFace, 14), kNumberRuns, Copy::Must},
        {"number runs in a fixed-pitch face", pixelFont(QStringLiteral("DejaVu Sans Mono"), 13), kNumberRuns, Copy::Must},
        {"number runs in a proportional face", pixelFont(QStringLiteral("DejaVu Sans"), 15), kNumberRuns, Copy::Must},
        {"GBK comments",
         pixelFont(programFace, 16),
         {platform::toGbk(QStringLiteral("(粗加工 换刀)")), platform::toGbk(QStringLiteral("N20 (中文注释) X5"))},
         Copy::Must},
    };
    for (const Case& test : cases) {
        expectAsQtDraws(test);
    }
}

// A run placed glyph by glyph must land exactly where the text engine lays it out, and
// the program's own fonts must allow it (else every new screen is laid out again).
TEST(GlyphCopyTest, NumberRunsArePlacedWhereTheTextEngineLaysThemOut)
{
    const QString programFace = QStringLiteral("WenQuanYi Micro Hei Mono");
    const std::vector<std::pair<QFont, bool>> fonts = {
        {pixelFont(programFace, 16), true},
        {pixelFont(programFace, 14), true},
        {pixelFont(QStringLiteral("DejaVu Sans Mono"), 13), false},
        {pixelFont(QStringLiteral("DejaVu Sans"), 15), false},
        {pixelFont(QStringLiteral("DejaVu Serif"), 23), false},
    };
    for (const auto& [font, mustCover] : fonts) {
        const editor::AdditiveGlyphs additive(font);
        const std::string what = font.family().toStdString() + " " + std::to_string(font.pixelSize());
        if (mustCover) {
            EXPECT_TRUE(additive.Covers("12.345")) << what;
        }
        for (const std::string& run : kNumberRuns) {
            if (!additive.Covers(run)) {
                continue;
            }
            QTextLayout layout(QString::fromStdString(run), font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_EQ(runs.size(), 1) << what << " '" << run << "'";
            const QList<quint32> glyphs = runs.front().glyphIndexes();
            const QList<QPointF> positions = runs.front().positions();
            EXPECT_EQ(line.ascent(), additive.Ascent()) << what;
            EXPECT_TRUE(runs.front().rawFont() == additive.Font()) << what;
            qsizetype i = 0;
            additive.Place(run, [&](const editor::AdditiveGlyphs::Glyph& glyph) {
                ASSERT_LT(i, glyphs.size()) << what << " '" << run << "'";
                EXPECT_EQ(glyph.glyph, glyphs[i]) << what << " '" << run << "' at " << i;
                EXPECT_EQ(glyph.x, positions[i].x() * editor::kGlyphFractions) << what << " '" << run << "' at " << i;
                EXPECT_EQ(glyph.y, positions[i].y() - line.ascent()) << what << " '" << run << "' at " << i;
                ++i;
            });
            EXPECT_EQ(i, glyphs.size()) << what << " '" << run << "'";
        }
        EXPECT_FALSE(additive.Covers("")) << what;
        EXPECT_FALSE(additive.Covers("X1.5")) << what;
    }
}

TEST(GlyphCopyTest, BlocksAreRefusedWhereCopyingCannotGiveQtsPixels)
{
    QFont underlined = pixelFont(QStringLiteral("WenQuanYi Micro Hei Mono"), 16);
    underlined.setUnderline(true);
    QFont struck = pixelFont(QStringLiteral("DejaVu Sans Mono"), 16);
    struck.setStrikeOut(true);
    QFont italic = pixelFont(QStringLiteral("DejaVu Serif"), 40);
    italic.setItalic(true);
    const std::vector<Case> cases = {
        {"an underline", underlined, {"G1 X1"}, Copy::Never},
        {"a strike-out", struck, {"G1 X1"}, Copy::Never},
        // Italic f reaches over its neighbours.
        {"overlapping ink", italic, {"ffff"}, Copy::Never},
    };
    for (const Case& test : cases) {
        expectAsQtDraws(test);
    }
}

}  // namespace

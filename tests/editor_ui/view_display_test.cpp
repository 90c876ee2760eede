/*
 * Checks what CQuorelView shows for a loaded program: the caret status text, the line-number
 * gutter width, the split of a line into coloured pieces, letter colours, selections, GBK Chinese
 * text and tabs, and the mapping between stored LogFonts and QFonts. The fixture gives each letter
 * its own colour and fixes the fonts and backgrounds. open writes the bytes to a temporary file
 * named as the host's pending path and loads it. draw renders the text through DrawText into an
 * image, so pixel colours and columns can be compared with widths from GbkTextMetrics.
 */
#include "editor/view/coloured_text_runs.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/dialogs/log_font_mapping.h"
#include "editor/view/quorel_view.h"

#include "test_editor_host.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using editor::CQuorelView;

// Gives each letter its own red level, 40 for A rising by 7 per letter (215 for Z), with no green
// and a blue of 200, so a pixel's colour tells which letter's colour was drawn.
settings::Colour colourOfLetter(char letter)
{
    return settings::Colour::rgb(static_cast<std::uint8_t>(40 + (letter - 'A') * 7), 0, 200);
}

class ViewDisplayTest : public ::testing::Test {
protected:
    // A 16-pixel text font and 14-pixel line numbers, a white text background, a grey gutter and
    // green line numbers; the pixel checks test for these exact colours.
    ViewDisplayTest()
    {
        host.settings.textFont.height = -16;
        host.settings.lineNumberFont.height = -14;
        host.settings.editorBackground = settings::Colour::rgb(255, 255, 255);
        host.settings.lineNumberBackground = settings::Colour::rgb(200, 200, 200);
        host.settings.lineNumberColour = settings::Colour::rgb(0, 160, 0);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            host.settings.letterColours[static_cast<std::size_t>(letter - 'A')] = colourOfLetter(letter);
        }
    }
    // Order matters: the view is shown off screen and initialised before LoadFile reads the file
    // named by the pending path.
    void open(std::string_view bytes)
    {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(600, 400);
        view.show();
        view.OnInitialUpdate();
        host.pendingPath = QString::fromStdString(folder.write("p.nc", bytes).string());
        ASSERT_TRUE(view.LoadFile());
    }
    // Renders the text part through DrawText into an image the size of the viewport, apart from
    // the window's own paint.
    QImage draw()
    {
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view.DrawText(painter, image.rect());
        return image;
    }
    // Columns x of row band [top, top + height) that hold a pixel of the colour.
    static std::vector<int> columnsWith(const QImage& image, int top, int height, QColor colour)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = top; y < top + height; ++y) {
                if (image.pixelColor(x, y) == colour) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    // Pixel width of a byte run in the settings' text font, for comparing with drawn columns.
    int textWidth(std::string_view bytes) const
    {
        return editor::GbkTextMetrics(editor::toQFont(host.settings.textFont)).Width(bytes, true);
    }

    testsupport::TempDir folder;
    TestEditorHost host;
    CQuorelView view{host};
};

TEST_F(ViewDisplayTest, StatusTextShowsTheCaretLineAndColumn)
{
    open("G0\r\nG1\r\nG2\r\nG3\r\nM30\r\n");
    EXPECT_EQ(host.status, "\t第 1 of 5 行  ,第 1 列");
}

TEST_F(ViewDisplayTest, TheSimulationSelectsALineAndThenMovesTheCaretThere)
{
    std::string program;
    for (int i = 0; i < 10; ++i) {
        program += "N" + std::to_string(i) + " G01 X5\r\n";
    }
    open(program);
    view.SelectLine(7);
    // Columns count the character the caret stands after, -1 being the line's start. The selection
    // runs from before "N7 G01 X5" to after its ninth character, column 8, while the caret stays
    // where it was.
    EXPECT_EQ(view.Editor().SelStart(), (editor::TextPosition{7, -1}));
    EXPECT_EQ(view.Editor().SelEnd(), (editor::TextPosition{7, 8}));
    EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{0, -1}));
    view.SyncCaret();
    EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{7, 0}));
    EXPECT_EQ(host.status, "\t第 8 of 10 行  ,第 2 列");
}

TEST_F(ViewDisplayTest, AnEmptyProgramShowsTheBackgroundAndNoStatus)
{
    // An empty file still loads, but the status stays empty and the whole viewport is background.
    open("");
    view.ShowCaretPosition();
    EXPECT_EQ(host.status, "");
    const QImage image = draw();
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 255, 255));
}

TEST_F(ViewDisplayTest, TheLineNumberColumnFitsTheLineCountAndOneMoreDigit)
{
    host.settings.showLineNumbers = true;
    // Width of one digit in the line-number font; the expected gutter widths are counted in it.
    const int nine = editor::GbkTextMetrics(editor::toQFont(host.settings.lineNumberFont)).Width("9", false);
    open("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
    // Nine lines have one digit, and the gutter holds two digit widths; at ten lines it holds
    // three, the count's digits plus one.
    EXPECT_EQ(view.GutterWidth(), 2 * nine);
    // Inserting after the 9 on the last line adds a tenth line reading 10.
    view.InsertText(8, 0, "\r\n10");
    EXPECT_EQ(view.GetLineCount(), 10);
    EXPECT_EQ(view.GutterWidth(), 3 * nine);
}

struct PieceRow {
    std::string line;
    std::vector<std::pair<std::string, int>> pieces;  // bytes, colour index (-1 run)
};

// Prints only the source line, so a failing parameter names its text.
void PrintTo(const PieceRow& row, std::ostream* os) { *os << ::testing::PrintToString(row.line); }

class ColouredPiecesTest : public ::testing::TestWithParam<PieceRow> {};

TEST_P(ColouredPiecesTest, LettersStandAloneAndEverythingElseRuns)
{
    std::vector<std::pair<std::string, int>> pieces;
    editor::ForEachColouredPiece(GetParam().line, [&](const editor::ColouredPiece& piece) {
        pieces.emplace_back(std::string(piece.bytes), piece.colour);
        return true;
    });
    EXPECT_EQ(pieces, GetParam().pieces);
}

// Colour indexes follow the letter: A is 0, G is 6 and X is 23, and lowercase n takes 13 like N.
// The characters %, # and / take 26, 27 and 28, while digits, blanks, points, signs and
// parentheses join the surrounding run.
INSTANTIATE_TEST_SUITE_P(
    Lines, ColouredPiecesTest,
    ::testing::Values(PieceRow{"G01 X12.5 Y-3", {{"G", 6}, {"01 ", -1}, {"X", 23}, {"12.5 ", -1}, {"Y", 24}, {"-3", -1}}},
                      PieceRow{"(TEST)", {{"(", -1}, {"T", 19}, {"E", 4}, {"S", 18}, {"T", 19}, {")", -1}}},
                      PieceRow{"%#/n1", {{"%", 26}, {"#", 27}, {"/", 28}, {"n", 13}, {"1", -1}}},
                      // GB2312 characters (both bytes 0xA1 or above) stay inside their run.
                      PieceRow{"(\xB5\xB6\xBE\xDF) T1", {{"(\xB5\xB6\xBE\xDF) ", -1}, {"T", 19}, {"1", -1}}},
                      // A GBK character whose second byte is a letter: the run ends before it.
                      PieceRow{"(\x81\x41\x82\x80)", {{"(\x81", -1}, {"A", 0}, {"\x82\x80)", -1}}}));

TEST_F(ViewDisplayTest, ColourModeDrawsLettersInTheirColoursAndDigitsInTheLetterBefore)
{
    open("G01 X5\r\n");
    const QImage image = draw();
    const int height = view.LineHeight();
    const QColor g = QColor(colourOfLetter('G').red, 0, 200);
    const QColor x = QColor(colourOfLetter('X').red, 0, 200);
    const int gEnd = textWidth("G");
    const int xStart = textWidth("G01 ");
    const std::vector<int> gColumns = columnsWith(image, 0, height, g);
    const std::vector<int> xColumns = columnsWith(image, 0, height, x);
    ASSERT_FALSE(gColumns.empty());
    ASSERT_FALSE(xColumns.empty());
    // "01 " follows G in G's colour, up to where X begins; "5" follows X in X's colour.
    EXPECT_LT(gColumns.front(), gEnd);
    // G's colour reaches past G's own width, so the digits after G take it, but it stops before X
    // begins.
    EXPECT_GT(gColumns.back(), gEnd);
    EXPECT_LT(gColumns.back(), xStart);
    EXPECT_GE(xColumns.front(), xStart);
    EXPECT_GT(xColumns.back(), textWidth("G01 X"));
}

TEST_F(ViewDisplayTest, ALeadingRunTakesTheLineNumberColour)
{
    host.settings.showLineNumbers = true;
    open("(T)\r\n");
    const QImage image = draw();
    const QColor numberColour(0, 160, 0);
    // The "(" has no letter before it, so it is expected in the line-number colour; green then
    // appears both in the gutter and just past it.
    const std::vector<int> columns = columnsWith(image, 0, view.LineHeight(), numberColour);
    ASSERT_FALSE(columns.empty());
    // The number in the column, and the parenthesis right after the column.
    EXPECT_LT(columns.front(), view.GutterWidth());
    EXPECT_GE(columns.back(), view.GutterWidth());
}

TEST_F(ViewDisplayTest, AChineseCommentIsDrawnAsChinese)
{
    open("(\xB5\xB6\xBE\xDF)\r\n");
    const QFont font = editor::toQFont(host.settings.textFont);
    const QFontMetrics metrics(font);
    // The GBK bytes must measure as Qt measures the decoded text, and must decode to it.
    EXPECT_EQ(textWidth("(\xB5\xB6\xBE\xDF)"), metrics.horizontalAdvance(QStringLiteral("(刀具)")));
    EXPECT_EQ(platform::fromGbk("(\xB5\xB6\xBE\xDF)"), QStringLiteral("(刀具)"));
    // The two characters are drawn: ink across their width, none past the closing parenthesis.
    QImage expected(view.viewport()->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, metrics.ascent()), QStringLiteral("(刀具)"));
    }
    // The whole image must match Qt's own drawing of the decoded text, in black on white from x =
    // 0 at the ascent.
    EXPECT_EQ(draw(), expected);
}

TEST_F(ViewDisplayTest, ASelectionIsHighlightedTheSameInEitherDirection)
{
    open("G01 X12.5\r\nM30\r\n");
    view.Editor().SetSelStart({0, 1});
    view.Editor().SetSelEnd({0, 6});
    const QImage forward = draw();
    // Setting the start after the end must highlight the same pixels; the last step leaves start
    // and end both at 6, an empty selection, so the image must differ.
    view.Editor().SetSelStart({0, 6});
    view.Editor().SetSelEnd({0, 1});
    EXPECT_EQ(draw(), forward);
    view.Editor().SetSelEnd({0, 6});
    EXPECT_NE(draw(), forward);
}

// A tab takes one blank's room, as the caret and the selection measure it, so what follows
// it is drawn where the tab ends: a row with a tab shows as the same row with a blank in
// its place, the "(" after the tab between the tab's end and the T. In colour and in one
// colour; drawn by Qt, and put together from glyph blocks in the window's own paint.
class TabRowsTest : public ViewDisplayTest, public ::testing::WithParamInterface<bool> {
protected:
    // Left of fromX the caret may show in one of the rows.
    static bool sameRows(const QImage& image, int first, int second, int height, int fromX = 0)
    {
        // Compares two rows pixel by pixel from fromX on, each row being height pixels tall from
        // the image's top.
        for (int y = 0; y < height; ++y) {
            for (int x = fromX; x < image.width(); ++x) {
                if (image.pixel(x, first * height + y) != image.pixel(x, second * height + y)) {
                    return false;
                }
            }
        }
        return true;
    }
    // Counts the columns in [from, to) of a row that hold any pixel other than the background.
    static int inkColumns(const QImage& image, int row, int height, int from, int to, QRgb background)
    {
        int columns = 0;
        for (int x = from; x < to; ++x) {
            for (int y = row * height; y < (row + 1) * height; ++y) {
                if (image.pixel(x, y) != background) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    }
};

TEST_P(TabRowsTest, WhatFollowsATabIsDrawnWhereTheTabEnds)
{
    // The parameter switches single-colour mode, with black as the one colour.
    host.settings.singleColourInProgram = GetParam();
    host.settings.singleColour = settings::Colour::rgb(0, 0, 0);
    view.resize(600, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.OnInitialUpdate();
    // The two lines differ only in a tab against a blank, so equal rows mean the tab takes one
    // blank's room.
    host.pendingPath = QString::fromStdString(folder.write("tab.nc", "n099\t(This is\r\nn099 (This is\r\n").string());
    ASSERT_TRUE(view.LoadFile());
    const int height = view.LineHeight();
    const QRgb background = qRgb(255, 255, 255);
    const int tabEnd = textWidth("n099\t");
    // The tab must measure the same as a blank for the comparisons below.
    ASSERT_EQ(tabEnd, textWidth("n099 "));

    const QImage drawn = draw().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(sameRows(drawn, 0, 1, height)) << "drawn by Qt";
    EXPECT_GT(inkColumns(drawn, 0, height, tabEnd, textWidth("n099\t("), background), 0) << "the ( after the tab";
    EXPECT_EQ(inkColumns(drawn, 0, height, textWidth("n099"), tabEnd, background), 0) << "the tab itself is blank";

    // The window's own paint is grabbed from the screen over the viewport's area, offset by where
    // the viewport sits in the view.
    view.viewport()->repaint();
    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    const QImage painted = view.screen()
                               ->grabWindow(view.winId(), origin.x(), origin.y(), view.viewport()->width(),
                                            view.viewport()->height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(painted.isNull());
    // The first 3 columns are skipped, since the caret may show at the start of one of the rows.
    constexpr int kPastTheCaret = 3;
    EXPECT_TRUE(sameRows(painted, 0, 1, height, kPastTheCaret)) << "the window's paint";
    EXPECT_GT(inkColumns(painted, 0, height, tabEnd, textWidth("n099\t("), background), 0);
}

INSTANTIATE_TEST_SUITE_P(ColourModes, TabRowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OneColour" : "Coloured"; });

TEST(LogFontMappingTest, StoredFontsBecomeQtFontsAndBack)
{
    settings::LogFont stored;
    stored.height = -16;
    stored.weight = 700;
    stored.italic = 1;
    stored.faceName = platform::toGbk(QStringLiteral("新宋体"));
    // A height of -16 becomes a 16-pixel font and weight 700 becomes Bold; when the stored face is
    // missing, the family is expected to fall back to WenQuanYi Micro Hei Mono.
    const QFont font = editor::toQFont(stored);
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    if (!QFontDatabase::families().contains(QStringLiteral("新宋体"))) {
        EXPECT_EQ(font.family(), QStringLiteral("WenQuanYi Micro Hei Mono"));
    }
    // Converting back must give the stored height, weight and italic flag, and the face name as
    // the GBK form of the family Qt chose.
    const settings::LogFont back = editor::toLogFont(font);
    EXPECT_EQ(back.height, -16);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.italic, 1);
    EXPECT_EQ(platform::fromGbk(back.faceName), font.family());
}

}  // namespace

// After an edit the view paints only the rows that changed and moves the rows that only
// moved. Whatever it spared, the screen must then show exactly what a paint of
// everything would: these tests compare the window's pixels with a full drawing after
// each step of an editing session, in colour mode with and without line numbers, in the
// default face and in the program's own fonts. The paint puts rows together from glyph
// blocks where it can; the full drawing is Qt's own.

#include "editor/view/quorel_view.h"

#include "support/hang_bound.h"
#include "test_editor_host.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

using editor::CQuorelView;

// One editing action, together with the name reported if the screen and the whole drawing differ
// after it.
struct Step {
    const char* what;
    // Several actions ignore the view they are given and send keys to the focus widget, which
    // open() makes the view.
    std::function<void(CQuorelView&)> act;
};

// Line numbers shown; the program's fonts (else the default face).
class ViewPartialPaintTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    // Sets fonts and colours before loading, then shows the window and waits until it is exposed
    // so its pixels can be grabbed. It then loads the file, focuses the view and scrolls so the
    // edited lines are on screen.
    void open()
    {
        host.settings.textFont.height = -16;
        // The second parameter picks the program's fonts. The line-number font then shares the
        // text font's face at a smaller height.
        if (std::get<1>(GetParam())) {
            // As the program ships them.
            host.settings.textFont.faceName = platform::toGbk(QStringLiteral("WenQuanYi Micro Hei Mono"));
            host.settings.lineNumberFont.faceName = host.settings.textFont.faceName;
            host.settings.lineNumberFont.height = -14;
        }
        // The first parameter shows or hides the line-number gutter.
        host.settings.showLineNumbers = std::get<0>(GetParam());
        host.settings.editorBackground = settings::Colour::rgb(255, 255, 255);
        host.settings.lineNumberBackground = settings::Colour::rgb(200, 200, 200);
        host.settings.lineNumberColour = settings::Colour::rgb(0, 160, 0);
        // The letter colours step with the index, so neighbouring letters differ and a row painted
        // in the wrong letter's colour changes pixels.
        for (std::size_t i = 0; i < host.settings.letterColours.size(); ++i) {
            host.settings.letterColours[i] =
                settings::Colour::rgb(static_cast<std::uint8_t>(30 + i * 7), static_cast<std::uint8_t>(200 - i * 5), 90);
        }
        std::string text = "%\r\nO1000 (PART)\r\n";
        for (int i = 0; i < 200; ++i) {
            // Every fifth line starts with a run, which takes the colour the line above
            // ended in when the line numbers are hidden.
            text += (i % 5 == 0 ? "(" : "") + std::string("N") + std::to_string(i) + " G1 X" + std::to_string(i % 37) +
                    ".5 Y-" + std::to_string(i % 11) + (i % 3 == 0 ? " F800" : "") + "\r\n";
        }
        host.pendingPath = QString::fromStdString(folder.write("p.nc", text).string());
        view.resize(500, 300);
        view.show();
        // Grabbing the window's pixels needs it exposed. The wait is bounded, so a platform that
        // never exposes it fails here instead of hanging.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangBoundMs));
        view.OnInitialUpdate();
        ASSERT_TRUE(view.LoadFile());
        // Activating the window and focusing the view sends the focus-widget keys to the view and
        // lets it draw its caret, which drawnWhole adds only while the view has focus.
        QApplication::setActiveWindow(&view);
        view.setFocus();
        view.verticalScrollBar()->setValue(40 * view.LineHeight());
        // Flushes the paints from loading and scrolling, so the first step starts from a settled
        // screen.
        paintPending();
    }
    // What the window's update timer would do: paint what was marked for painting.
    void paintPending()
    {
        // Posted events go first, so the updates an action queued are marked. The UpdateRequest
        // then paints them now instead of on the window's timer.
        QCoreApplication::sendPostedEvents();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&view, &request);
    }
    // The viewport's pixels as the window shows them.
    QImage onScreen()
    {
        // The viewport sits inside the frame, beside the scroll bars. Its origin in window
        // coordinates picks out just the text area from the window grab.
        const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
        const QSize size = view.viewport()->size();
        // Grabs that region from the screen as shown and converts it to RGB32, the format
        // drawnWhole produces, so both images share one format when compared.
        return view.screen()
            ->grabWindow(view.winId(), origin.x(), origin.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Everything drawn afresh, with the caret.
    QImage drawnWhole()
    {
        // Paints the full viewport rectangle through DrawText into an offscreen image of the
        // viewport's size, whatever the screen paint spared.
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view.DrawText(painter, image.rect());
        // On screen the caret is a black fill of CaretRect while the view has focus; the reference
        // adds it the same way.
        if (view.hasFocus()) {
            painter.fillRect(view.CaretRect(), Qt::black);
        }
        return image;
    }
    void caretAt(int line, int column)
    {
        // Puts the caret and the selection anchor on one spot, clears the selection end to {-1,
        // -1} and collapses it, so nothing is selected. It then ends the typing run before the
        // next keys arrive.
        view.Editor().SetCaret({line, column});
        view.Editor().SetSelStart({line, column});
        view.Editor().SetSelEnd({-1, -1});
        view.Editor().SetSelCollapsed(true);
        view.Editor().EndTypingRun();
    }

    testsupport::TempDir folder;
    TestEditorHost host;
    CQuorelView view{host};
    // Every message box answers Ok at once, so no modal box can stall a step.
    platform::ui::ScopedMessageInterceptor interceptor{[](const platform::ui::MessageRequest&) { return int(QMessageBox::Ok); }};
};

TEST_P(ViewPartialPaintTest, TheScreenAfterEachEditIsWhatAWholePaintShows)
{
    open();
    // A null grab means the window cannot be captured, and every comparison after it would be
    // meaningless.
    ASSERT_FALSE(onScreen().isNull());
    const std::vector<Step> steps = {
        {"a letter typed", [](CQuorelView&) { QTest::keyClicks(QApplication::focusWidget(), "X"); }},
        {"a run typed", [](CQuorelView&) { QTest::keyClicks(QApplication::focusWidget(), "12.5"); }},
        {"Enter in a line", [](CQuorelView&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Enter again", [](CQuorelView&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Backspace joining lines", [this](CQuorelView&) {
             caretAt(48, -1);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         }},
        {"a letter ending a line above a run", [this](CQuorelView&) {
             int run = 43;
             while (view.GetLines().Line(run).substr(0, 1) != "(") {
                 ++run;
             }
             caretAt(run - 1, view.GetLines().LastColumn(run - 1));
             QTest::keyClicks(QApplication::focusWidget(), "Z");
         }},
        {"a line shortened at its end", [this](CQuorelView& v) {
             const int line = v.verticalScrollBar()->value() / v.LineHeight() + 4;
             caretAt(line, v.GetLines().LastColumn(line));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
             // Two Backspaces leave the row shorter, so the pixels past its new end must be
             // cleared.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         }},
        {"three lines pasted", [](CQuorelView& v) {
             QGuiApplication::clipboard()->setText(QStringLiteral("G0 Z5\r\n(NEXT)\r\nX1Y2\r\n"));
             v.OnEditPaste();
         }},
        {"undo", [](CQuorelView& v) { v.OnEditUndo(); }},
        {"redo", [](CQuorelView& v) { v.OnEditRedo(); }},
        {"caret down", [](CQuorelView&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }},
        {"a wheel turn down", [](CQuorelView& v) {
             // An angle delta of -120 is one notch toward the user, which scrolls down.
             QWheelEvent wheel(QPointF(50, 50), v.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(v.viewport(), &wheel);
         }},
        {"three lines up and a letter", [](CQuorelView& v) {
             // Scrolling up three lines moves the existing rows, and the letter typed next changes
             // a row of the moved picture.
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() - 3 * v.LineHeight());
             QTest::keyClicks(QApplication::focusWidget(), "Y");
         }},
        {"half a page down", [](CQuorelView& v) {
             // Half the viewport height need not be a whole number of lines, so the rows can land
             // at an offset within a line.
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() + v.viewport()->height() / 2);
         }},
        {"a selection over lines deleted", [this](CQuorelView& v) {
             v.Editor().SetSelStart({45, 2});
             v.Editor().SetSelEnd({47, 3});
             v.Editor().SetSelCollapsed(false);
             v.Editor().SetCaret({47, 3});
             v.OnEditDelete();
         }},
        {"a line joined at the screen's bottom", [this](CQuorelView& v) {
             // The top row's line plus the number of whole rows that fit: the row at, or just
             // past, the bottom edge.
             const int last = v.verticalScrollBar()->value() / v.LineHeight() + v.viewport()->height() / v.LineHeight();
             caretAt(last, -1);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         }},
        {"many lines pasted", [](CQuorelView& v) {
             QString many;
             // Forty lines of the form "X<i>Y<3i>", for example "X1Y3", push the rows below them
             // down.
             for (int i = 0; i < 40; ++i) {
                 many += QStringLiteral("X%1Y%2\r\n").arg(i).arg(i * 3);
             }
             QGuiApplication::clipboard()->setText(many);
             v.OnEditPaste();
         }},
        {"undo of many", [](CQuorelView& v) { v.OnEditUndo(); }},
        {"a line joined at the screen's top", [this](CQuorelView& v) {
             // The caret leaves the screen upwards: the screen scrolls down right after the edit.
             const int top = v.verticalScrollBar()->value() / v.LineHeight();
             caretAt(top, -1);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         }},
        {"a wheel turn up", [](CQuorelView& v) {
             // An angle delta of +120 is one notch away from the user, which scrolls up.
             QWheelEvent wheel(QPointF(50, 50), v.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(v.viewport(), &wheel);
         }},
        {"many lines pasted above a long line", [this](CQuorelView& v) {
             // The rows that stay are narrower than the one scrolled onto them.
             const int line = v.verticalScrollBar()->value() / v.LineHeight() + 1;
             // Column -1 puts the paste at the start of the second visible row.
             caretAt(line, -1);
             // One long line followed by 30 short "G1" lines.
             QGuiApplication::clipboard()->setText(QStringLiteral("X1 Y2 Z3 A4 B5 C6 F700 S8000 M3 (A LONG LINE OF TEXT)\r\n") +
                                                   QStringLiteral("G1\r\n").repeated(30));
             v.OnEditPaste();
         }},
        {"many lines pasted at the program's end", [](CQuorelView& v) {
             const int last = v.GetLineCount() - 1;
             // The caret goes to the start of the last line with the selection end cleared, and
             // the view scrolls to its bottom so the paste grows the program where the screen
             // ends.
             v.Editor().SetCaret({last, -1});
             v.Editor().SetSelStart({last, -1});
             v.Editor().SetSelEnd({-1, -1});
             v.Editor().EndTypingRun();
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
             QGuiApplication::clipboard()->setText(QStringLiteral("G2 X5\r\n").repeated(25));
             v.OnEditPaste();
         }},
        {"a selection dropped by a letter typed on another line", [this](CQuorelView& v) {
             // The selection is shown by a paint of everything; the letter's update must
             // then find the selected rows changed though their text is not.
             const int top = v.verticalScrollBar()->value() / v.LineHeight();
             v.Editor().SetSelStart({top + 2, 1});
             v.Editor().SetSelEnd({top + 4, 2});
             v.Editor().SetSelCollapsed(false);
             v.Editor().SetCaret({top + 4, 2});
             // update() marks the whole viewport, so this paint is a full one that shows the
             // selection.
             v.viewport()->update();
             paintPending();
             // Moving the caret drops the selection. The typed letter then changes only line top +
             // 8, yet the formerly selected rows must be repainted too.
             caretAt(top + 8, 1);
             QTest::keyClicks(QApplication::focusWidget(), "Q");
         }},
    };
    caretAt(42, 3);
    // Each step is followed by the flush and two pictures. A size mismatch stops the test, because
    // comparing pixels would then be pointless.
    for (const Step& step : steps) {
        step.act(view);
        paintPending();
        const QImage expected = drawnWhole();
        const QImage shown = onScreen();
        ASSERT_EQ(shown.size(), expected.size()) << step.what;
        // The step's name says after which edit the screen first differed from a whole paint.
        EXPECT_TRUE(shown == expected) << "the screen differs from a whole paint after " << step.what;
    }
}

// Four runs: line numbers shown or hidden, each with the default face or the program's fonts,
// named for example ShownProgramFonts or HiddenDefaultFace.
INSTANTIATE_TEST_SUITE_P(LineNumbers, ViewPartialPaintTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Shown" : "Hidden") +
                                    (std::get<1>(info.param) ? "ProgramFonts" : "DefaultFace");
                         });

}  // namespace

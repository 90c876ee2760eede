// Display controls: the caption progress bar, the flat icon combo and the colour swatch.

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"

#include "support/hang_bound.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using controls::CCaptionProgressCtrl;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Read right after a call to tell whether that call painted at once, with no event processing
    // needed.
    int paints = 0;
    // Returning false lets every event, paints included, go on to the widget, so the filter only
    // counts and never stops drawing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Each test gets a 200 by 20 px bar, blue on white, already shown.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.SetBarColor(Qt::blue);
        bar.SetBkColor(Qt::white);
        bar.resize(200, 20);
        bar.show();
        // Flushes the paint from show() so it cannot be counted later or leave a half-drawn grab.
        QApplication::processEvents();
    }
    CCaptionProgressCtrl bar;
};

TEST_F(ProgressTest, QuarterBarWithPercentOrCaptionInTwoColours)
{
    bar.SetRange(0, 200);
    // 50 in 0..200 is a quarter: the text reads "25%" and the fill is 200 * 50 / 200 = 50 px wide,
    // so column 49 is the last blue one and column 50 the first white one.
    bar.SetPos(50);
    EXPECT_EQ(bar.text(), QStringLiteral("25%"));
    QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(49, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(50, 2), QColor(Qt::white));

    // 100 of 200 fills 100 px, half the bar.
    bar.SetPos(100);
    // A long run of wide letters so the caption, centred, lies over both the filled and the empty
    // part; the caption takes the place of the percent text.
    bar.SetCaption(QStringLiteral("MMMMMMMMMMMMMMMMMMMM"));
    EXPECT_EQ(bar.text(), QStringLiteral("MMMMMMMMMMMMMMMMMMMM"));
    image = bar.grab().toImage();
    // The caption over the bar in the window colour, over the rest in the highlight colour.
    const QColor overBar = bar.palette().color(QPalette::Base);
    const QColor overBack = bar.palette().color(QPalette::Highlight);
    int barText = 0;
    int backText = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = image.pixelColor(x, y);
            // A text pixel must also differ from the fill beneath it, so a palette colour equal to
            // blue or white cannot count plain background.
            barText += (x < 100 && c == overBar && c != QColor(Qt::blue)) ? 1 : 0;
            backText += (x >= 100 && c == overBack && c != QColor(Qt::white)) ? 1 : 0;
        }
    }
    // More than five pixels on each side shows the caption is drawn in two colours, split where
    // the fill ends.
    EXPECT_GT(barText, 5);
    EXPECT_GT(backText, 5);
}

TEST_F(ProgressTest, RepaintsOnlyWhenTheBarWidthChanges)
{
    // On 200 px a range of 1000 makes each position 0.2 px; 100 gives a 20 px fill.
    bar.SetRange(0, 1000);
    bar.SetPos(100);
    PaintCounter counter;
    bar.installEventFilter(&counter);
    bar.SetPos(104);  // 20.8 px: still 20
    QApplication::processEvents();
    // 104 gives 20.8 px, cut to the same 20 px drawn before, so no paint is expected.
    EXPECT_EQ(counter.paints, 0);
    bar.SetPos(105);  // 21 px
    // No event processing before this check: a changed width must be painted at once, not queued
    // as an update.
    EXPECT_EQ(counter.paints, 1);
    // At 300 px position 105 is 31.5 px wide, so the width last drawn no longer matches the
    // widget.
    bar.resize(300, 20);
    QApplication::processEvents();
    const int afterResize = counter.paints;
    bar.SetPos(105);
    // The same position after a resize must still paint once, because the pixel width and not the
    // position decides.
    EXPECT_EQ(counter.paints, afterResize + 1);
}

TEST_F(ProgressTest, EqualBoundsDrawNothing)
{
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Window, Qt::green);
    bar.setPalette(palette);
    bar.setAutoFillBackground(true);
    // Equal bounds give an empty range: the bar is expected to draw no fill at all, so the green
    // auto-filled background shows in the middle.
    bar.SetRange(5, 5);
    bar.SetPos(5);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::green));
}

TEST(FlatIconComboTest, RaisedOnHoverSunkenWhilePressed)
{
    using Frame = controls::CFlatIconComboBox::Frame;
    QWidget window;
    // The line edit takes the focus, so the combo's first frame is read while it has none.
    auto* focusHolder = new QLineEdit(&window);
    focusHolder->setGeometry(10, 40, 80, 20);
    auto* combo = new controls::CFlatIconComboBox(&window);
    combo->SetEditHeight(26, 22);
    combo->setGeometry(10, 10, 80, 26);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    combo->setPalette(palette);
    window.resize(120, 60);
    window.show();
    // Bounded by the shared hang limit, so a window that is never exposed fails the test instead
    // of stalling it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangBoundMs));
    focusHolder->setFocus();
    EXPECT_EQ(combo->CurrentFrame(), Frame::Flat);
    // Flat is expected to put the dark palette colour at the top-left corner.
    EXPECT_EQ(combo->grab().toImage().pixelColor(0, 0), QColor(128, 128, 128));

    // A made-up enter event sent straight to the combo, so the real pointer's position plays no
    // part.
    QEnterEvent enter(QPointF(30, 10), QPointF(30, 10), combo->mapToGlobal(QPointF(30, 10)));
    QApplication::sendEvent(combo, &enter);
    // A short event-loop pass before the frame is read.
    QTest::qWait(15);
    EXPECT_EQ(combo->CurrentFrame(), Frame::Raised);
    // Raised puts the light colour at the top-left corner.
    EXPECT_EQ(combo->grab().toImage().pixelColor(0, 0), QColor(Qt::white));

    QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(combo->grab().toImage().pixelColor(0, 0), QColor(128, 128, 128));
    // Pressed turns the corner dark again and fills the field inside with white.
    EXPECT_EQ(combo->grab().toImage().pixelColor(5, 5), QColor(Qt::white));  // sunken field fill
    // The press opens the combo's popup; it is closed before the window goes out of scope.
    combo->hidePopup();
}

TEST(FlatIconComboTest, MissingIconAddsNothing)
{
    // An empty temporary folder as the icon folder: icon 9999 cannot be found yet.
    testsupport::TempDir folder;
    controls::SetResourceIconFolder(folder.path());
    controls::CFlatIconComboBox combo;
    // A missing icon file gives -1 and adds no item.
    EXPECT_EQ(combo.AddIcon(9999), -1);
    EXPECT_EQ(combo.count(), 0);
    folder.write("icons/9999.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\"/>");
    // Once icons/9999.svg exists, the same call adds the first item, index 0.
    EXPECT_EQ(combo.AddIcon(9999), 0);
    // Clears the folder setting so later tests do not look in a temporary folder that is about to
    // be removed.
    controls::SetResourceIconFolder({});
}

TEST(ColorSwatchTest, RedIsFilledAndOutlinedRed)
{
    controls::CColorSwatch swatch;
    swatch.resize(30, 20);
    swatch.SetColor(QColor(255, 0, 0));
    const QImage image = swatch.grab().toImage();
    // All four corners and the centre must be the set colour: the outline and the fill are both
    // drawn in it.
    for (const QPoint p : {QPoint(0, 0), QPoint(29, 19), QPoint(15, 10), QPoint(29, 0), QPoint(0, 19)}) {
        EXPECT_EQ(image.pixelColor(p), QColor(255, 0, 0)) << p.x() << "," << p.y();
    }
}

}  // namespace

namespace {

TEST(FlatIconComboTest, FlatAgainWhenThePointerLeaves)
{
    controls::CFlatIconComboBox combo;
    // No focus, and a place away from the pointer, so neither focus nor the real pointer can keep
    // the combo raised.
    combo.setFocusPolicy(Qt::NoFocus);
    combo.setGeometry(300, 300, 80, 26);  // away from where the pointer rests
    combo.show();
    QEnterEvent enter(QPointF(30, 10), QPointF(30, 10), combo.mapToGlobal(QPointF(30, 10)));
    QApplication::sendEvent(&combo, &enter);
    EXPECT_EQ(combo.CurrentFrame(), controls::CFlatIconComboBox::Frame::Raised);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&combo, &leave);
    // Polled up to the hang limit, since the return to flat is allowed to happen after the leave
    // event rather than during it.
    EXPECT_TRUE(QTest::qWaitFor([&combo] { return combo.CurrentFrame() == controls::CFlatIconComboBox::Frame::Flat; },
                                testsupport::kHangBoundMs));
}

}  // namespace

namespace {

TEST(BufferedStaticTest, SetTextDrawsAtOnce)
{
    controls::CBufferedStatic label;
    label.resize(100, 20);
    label.show();
    QApplication::processEvents();
    PaintCounter counter;
    label.installEventFilter(&counter);
    label.SetText(QStringLiteral("37%"));
    // Exactly one paint without event processing: SetText draws straight away.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(label.text(), QStringLiteral("37%"));
}

TEST(ReadOnlyRichEditTest, LeftClickMovesNoCaret)
{
    controls::CReadOnlyRichEdit edit;
    edit.setPlainText(QStringLiteral("刀具路径信息\n第二行"));
    edit.resize(200, 100);
    edit.show();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(0);
    edit.setTextCursor(cursor);
    // The click lands on the second line; the caret must stay at position 0 and the edit must stay
    // read-only.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_TRUE(edit.isReadOnly());
}

}  // namespace

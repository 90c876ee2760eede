// The icon button: colour offsets, the flat look by state, the grey copy, focus on
// disabling and double clicks.

#include "controls/widgets/icon_button.h"
#include "controls/widgets/resource_icon.h"

#include "support/hang_bound.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

using controls::CIconButton;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// OffsetColor returns 0 when it works, 3 for a slot that does not exist and 5 for an offset out of
// range; each failing case keeps slot 0 at its start colour.
TEST(IconButtonTest, OffsetColorKeepsChannelDifferencesAndRefusesBadArguments)
{
    struct Case {
        const char* name;
        QColor start;
        int slot;
        int offset;
        int result;
        QColor expected;
    };
    // The shift is cut so no channel leaves 0..255 and the channels keep their gaps: 240,200,100
    // can rise only 15 before red hits 255, giving 255,215,115; 240,200,10 can fall only 10 before
    // blue hits 0, giving 230,190,0.
    const Case cases[]{
        {"light grey up", rgb(192, 192, 192), 0, 30, 0, rgb(222, 222, 222)},
        {"red limits the rise", rgb(240, 200, 100), 0, 30, 0, rgb(255, 215, 115)},
        {"blue limits the fall", rgb(240, 200, 10), 0, -30, 0, rgb(230, 190, 0)},
        {"slot six", rgb(192, 192, 192), 6, 30, 3, rgb(192, 192, 192)},
        {"offset 300", rgb(192, 192, 192), 0, 300, 5, rgb(192, 192, 192)},
        {"offset -256", rgb(192, 192, 192), 0, -256, 5, rgb(192, 192, 192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIconButton button;
        QPalette palette = button.palette();
        palette.setColor(QPalette::Button, c.start);
        button.setPalette(palette);
        // Slot 0 starts as the palette's Button colour, as the failing cases show.
        button.SetDefaultColors();
        EXPECT_EQ(button.OffsetColor(c.slot, c.offset), c.result);
        EXPECT_EQ(button.Color(0), c.expected);
    }
}

// The bounding box of the pixels of one colour.
std::optional<QRect> boxOf(const QImage& image, QColor color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor::rgb() is always opaque, so alpha plays no part in the match.
            if (image.pixelColor(x, y).rgb() == color.rgb()) {
                // Uniting with a null rectangle gives the other rectangle, so the first match
                // starts the box.
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    // No match gives nullopt; the tests dereference the result, expecting the colour to be there.
    return box.isNull() ? std::nullopt : std::optional<QRect>(box);
}

QIcon solidIcon(QColor color)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A 200 grey face, white light and 128 grey dark edges, black text and a solid red icon, so icon,
// text and edges can each be found by exact colour.
class FlatButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPalette palette = button.palette();
        palette.setColor(QPalette::Button, rgb(200, 200, 200));
        palette.setColor(QPalette::ButtonText, Qt::black);
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Dark, rgb(128, 128, 128));
        button.setPalette(palette);
        button.SetDefaultColors();
        // The active background rises by 30, from 200 to 230, the colour read inside the hovered
        // button.
        button.OffsetColor(CIconButton::BackActive, 30);
        button.setText(QStringLiteral("导入"));
        button.SetIconHandles(solidIcon(Qt::red));
        button.resize(80, 30);
        button.show();
    }
    QImage image() { return button.grab().toImage(); }

    CIconButton button;
};

TEST_F(FlatButtonTest, NoEdgesAtRestRaisedWhileHoveredSunkenWhilePressed)
{
    QImage rest = image();
    EXPECT_EQ(rest.pixelColor(0, 0), rgb(200, 200, 200));
    EXPECT_EQ(rest.pixelColor(79, 29), rgb(200, 200, 200));
    const QRect iconAtRest = *boxOf(rest, Qt::red);
    const QRect textAtRest = *boxOf(rest, Qt::black);
    // At rest the icon starts 3 px from the left.
    EXPECT_EQ(iconAtRest.left(), 3);

    // A move with no button held is enough to make the button hovered; no enter event is sent.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 15), button.mapToGlobal(QPointF(40, 15)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    ASSERT_TRUE(button.IsHovered());
    QImage hovered = image();
    // Hovered is raised: light at the top-left corner, dark at the bottom-right.
    EXPECT_EQ(hovered.pixelColor(0, 0), Qt::white);
    EXPECT_EQ(hovered.pixelColor(79, 29), rgb(128, 128, 128));
    EXPECT_EQ(hovered.pixelColor(40, 2), rgb(230, 230, 230));  // slot 0

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 15));
    QImage pressed = image();
    // Pressed swaps the edges, and the icon and the text both move 1 px right and 1 px down.
    EXPECT_EQ(pressed.pixelColor(0, 0), rgb(128, 128, 128));
    EXPECT_EQ(pressed.pixelColor(79, 29), Qt::white);
    EXPECT_EQ(*boxOf(pressed, Qt::red), iconAtRest.translated(1, 1));
    EXPECT_EQ(*boxOf(pressed, Qt::black), textAtRest.translated(1, 1));
    // Lets go of the button so it is not left pressed.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 15));
}

// A checkable button (the simulation panel's picking modes) shows its mode: pushed in
// while checked, at rest again once unchecked.
TEST_F(FlatButtonTest, ACheckedButtonStaysPushedIn)
{
    const QRect iconAtRest = *boxOf(image(), Qt::red);
    button.setCheckable(true);
    // Checked is drawn just like pressed, with the sunken edges and the icon moved by 1,1.
    button.setChecked(true);
    const QImage checked = image();
    EXPECT_EQ(checked.pixelColor(0, 0), rgb(128, 128, 128));
    EXPECT_EQ(checked.pixelColor(79, 29), Qt::white);
    EXPECT_EQ(*boxOf(checked, Qt::red), iconAtRest.translated(1, 1));
    button.setChecked(false);
    const QImage rest = image();
    EXPECT_EQ(rest.pixelColor(0, 0), rgb(200, 200, 200));
    // Unchecked gives back the resting look and the icon's place.
    EXPECT_EQ(*boxOf(rest, Qt::red), iconAtRest);
}

TEST(IconButtonTest, GreyCopyTurnsEveryNonBlackPixelGrey)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));
    image.setPixel(1, 0, qRgba(200, 100, 50, 255));
    image.setPixel(2, 0, qRgba(10, 250, 30, 0));
    // Black stays as it is; any other pixel gets the weighted grey 0.299 R + 0.587 G + 0.114 B,
    // cut to an integer, in all three channels, and keeps its alpha.
    const QImage grey = controls::GreyCopy(image);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(0, 0, 0, 255));
    // 59.8 + 58.7 + 5.7 = 124.2, cut to 124.
    const int first = static_cast<int>(0.299 * 200 + 0.587 * 100 + 0.114 * 50);  // 124
    EXPECT_EQ(grey.pixel(1, 0), qRgba(first, first, first, 255));
    // 2.99 + 146.75 + 3.42 = 153.16, cut to 153; its alpha of 0 stays 0.
    const int second = static_cast<int>(0.299 * 10 + 0.587 * 250 + 0.114 * 30);  // 153
    EXPECT_EQ(qRed(grey.pixel(2, 0)), second);
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0);
}

TEST(IconButtonTest, MissingIconLeavesTheButtonWithoutImages)
{
    testsupport::TempDir folder;
    controls::SetResourceIconFolder(folder.path());
    CIconButton button;
    // With no icon file SetIconHandles returns 1; once 308.svg is written it returns 0.
    EXPECT_EQ(button.SetIconHandles(controls::ResourceIcon(308)), 1);
    folder.write("icons/308.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                  "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
    EXPECT_EQ(button.SetIconHandles(controls::ResourceIcon(308)), 0);
    controls::SetResourceIconFolder({});
}

TEST(IconButtonTest, DisablingMovesFocusToTheNextTabStopAlsoFromAnotherControl)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* before = new QPushButton(QStringLiteral("a"), &parent);
    auto* button = new CIconButton(QStringLiteral("b"), &parent);
    auto* after = new QPushButton(QStringLiteral("c"), &parent);
    layout->addWidget(before);
    layout->addWidget(button);
    layout->addWidget(after);
    parent.show();
    // The window must be active for focus to land, with the wait bounded by the hang limit.
    QApplication::setActiveWindow(&parent);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent, testsupport::kHangBoundMs));
    before->setFocus();
    ASSERT_TRUE(before->hasFocus());
    // The focus is on another control, yet disabling the icon button is expected to leave it on
    // the next tab stop after the button.
    button->setEnabled(false);
    EXPECT_TRUE(after->hasFocus());
}

TEST(IconButtonTest, DoubleClickGivesTwoClicks)
{
    CIconButton button(QStringLiteral("x"), nullptr);
    button.resize(40, 20);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // The system's order: press, release, double click, release.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // After the two single clicks, the double click and its release must count as a third click.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &doubleClick);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 3);  // one click, then a double click as two
}

}  // namespace

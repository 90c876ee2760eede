// The flat tab control: raised current tab, the open body edge and black labels.

#include "controls/widgets/flat_tab_ctrl.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A dark window with white text colours, a white light edge and a 64 grey shadow edge, so edges,
// body and labels can each be told apart by exact colour; the middle of three tabs is current, and
// the control is grabbed once per test.
class FlatTabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPalette palette = tabs.palette();
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
        palette.setColor(QPalette::Window, QColor(40, 40, 40));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        tabs.setPalette(palette);
        for (const char* title : {"Comm", "Editor", "Simulation"}) {
            tabs.addTab(new QWidget, QString::fromUtf8(title));
        }
        tabs.setCurrentIndex(1);
        tabs.resize(300, 200);
        tabs.show();
        image = tabs.grab().toImage();
    }
    // Exact match with the palette's Light colour, so antialiased pixels never count.
    bool isLight(int x, int y) const { return image.pixelColor(x, y) == Qt::white; }
    bool isBlack(int x, int y) const { return image.pixelColor(x, y) == Qt::black; }

    controls::CFlatTabCtrl tabs;
    QImage image;
};

TEST_F(FlatTabCtrlTest, CurrentTabStandsHigherAndWiderWithItsFocusRectangle)
{
    // Without focus, so the black rectangle checked below has to be drawn for the current tab
    // whether or not it has focus.
    ASSERT_FALSE(tabs.hasFocus());
    const QRect current = tabs.TabRect(1);
    const QRect other = tabs.TabRect(2);
    const int middle = (current.left() + current.right()) / 2;
    // The current tab's light top edge sits 2 px above its TabRect, not on it.
    EXPECT_TRUE(isLight(middle, current.top() - 2));
    EXPECT_FALSE(isLight(middle, current.top()));
    // Its light left edge reaches 2 px past the rectangle, and its shadow sits on the right
    // column.
    EXPECT_TRUE(isLight(current.left() - 2, current.bottom() - 1));  // 2 px further left
    EXPECT_EQ(image.pixelColor(current.right(), current.top()), QColor(64, 64, 64));  // 1 px further right
    const int otherMiddle = (other.left() + other.right()) / 2;
    // Another tab's top edge lies on its own rectangle, with nothing light 2 px above.
    EXPECT_TRUE(isLight(otherMiddle, other.top()));
    EXPECT_FALSE(isLight(otherMiddle, other.top() - 2));
    // The focus rectangle from (left + 2, top) of the unmoved rectangle, without focus.
    EXPECT_TRUE(isBlack(current.left() + 2, current.top()) || isBlack(current.left() + 3, current.top()));
    // Only the current tab gets the mark; a column or two of slack allows for where the dotted
    // line starts.
    EXPECT_FALSE(isBlack(other.left() + 2, other.top()) || isBlack(other.left() + 3, other.top()));
}

TEST_F(FlatTabCtrlTest, BodyEdgeIsOpenUnderTheCurrentTab)
{
    const QRect t = tabs.TabRect(1);
    // The body's top edge runs along the current tab's bottom row.
    const int y = t.bottom();
    EXPECT_TRUE(isLight(t.left() - 4, y));
    // From one pixel left of the tab to two short of its right edge, nothing is light, so the body
    // edge stays open under the tab.
    for (int x = t.left() - 1; x < t.right() - 1; ++x) {
        EXPECT_FALSE(isLight(x, y)) << x;
    }
    // Past each side of the tab the light edge goes on.
    EXPECT_TRUE(isLight(t.right() + 2, y));
}

TEST_F(FlatTabCtrlTest, LabelsStayBlackOnADarkPalette)
{
    for (int i = 0; i < 3; ++i) {
        // Shrunk 4 px at the sides, 2 at the top and 4 at the bottom to leave only the tab's
        // inside, away from its edges.
        const QRect r = tabs.TabRect(i).adjusted(4, 2, -4, -4);
        int black = 0;
        int white = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                // Text is smoothed: count pixels clearly darker or lighter than the body.
                const int grey = qGray(image.pixel(x, y));
                black += grey < 20 ? 1 : 0;
                white += grey > 100 ? 1 : 0;
            }
        }
        // More than ten near-black pixels, and none light, even though the palette's text colours
        // are white.
        EXPECT_GT(black, 10) << i;
        EXPECT_EQ(white, 0) << i;
    }
}

}  // namespace

// The resizable dialog base: anchored children, the minimum size, the grip and the
// saved placement.

#include "controls/widgets/anchor_dialog.h"

#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QSizeGrip>
#include <gtest/gtest.h>

namespace {

using controls::CAnchorDialog;

// Each case builds a fresh dialog, so one case's anchors never affect another.
TEST(AnchorDialogTest, ChildrenFollowTheirAnchors)
{
    struct Case {
        const char* name;
        QPoint topLeft;
        QPoint bottomRight;
        QRect expected;  // after growing from 300 x 200 to 401 x 331
    };
    const QRect start(20, 30, 60, 40);
    // The dialog grows by 101 in width and 131 in height. A top-left anchor keeps the near edges
    // in place, and a bottom-right anchor moves them by the full growth.
    const Case cases[]{
        {"stretched with the dialog", controls::kAnchorTopLeft, controls::kAnchorBottomRight,
         QRect(20, 30, 60 + 101, 40 + 131)},
        {"bottom right keeps size and corner distance", controls::kAnchorBottomRight, controls::kNoAnchor,
         QRect(20 + 101, 30 + 131, 60, 40)},
        // (401 * 50) / 100 - (300 * 50) / 100 = 50 of 101; (331 * 50) / 100 - 100 = 65 of 131
        {"centre moves half the growth", controls::kAnchorMiddleCenter, controls::kNoAnchor,
         QRect(20 + 50, 30 + 65, 60, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAnchorDialog dialog;
        dialog.resize(300, 200);
        // The button is a child of the dialog, which deletes it at the end of each case.
        auto* child = new QPushButton(&dialog);
        child->setGeometry(start);
        dialog.AddAnchor(child, c.topLeft, c.bottomRight);
        dialog.show();
        dialog.resize(401, 331);
        EXPECT_EQ(child->geometry(), c.expected);
    }
}

TEST(AnchorDialogTest, NeverSmallerThanAtStartAndGripHiddenWhenMaximised)
{
    CAnchorDialog dialog;
    dialog.resize(300, 200);
    dialog.show();
    // The size at show becomes the minimum, so shrinking to 100 x 80 leaves the dialog at 300 x
    // 200.
    dialog.resize(100, 80);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    EXPECT_TRUE(dialog.SizeGrip()->isVisible());
    // The grip ends at the dialog's last pixel, 299, 199 for a 300 x 200 dialog.
    EXPECT_EQ(dialog.SizeGrip()->geometry().bottomRight(), QPoint(299, 199));
    dialog.showMaximized();
    EXPECT_FALSE(dialog.SizeGrip()->isVisible());
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points native user settings at the temporary folder so saved placements stay there; the
        // organisation and application names pick the file, and TearDown clears them again.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.path().string()));
        QCoreApplication::setOrganizationName(QStringLiteral("Quorel 1.0.1412"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorel"));
    }
    void TearDown() override
    {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    }
    testsupport::TempDir folder;
};

TEST_F(PlacementTest, SavedOnCloseAndRestored)
{
    {
        CAnchorDialog dialog;
        dialog.EnableSaveRestore(QStringLiteral("Settings"), QStringLiteral("ProcManagerWinPos"));
        dialog.show();
        // resize sets the inner size, so the frame's decorations are taken off to make the frame
        // exactly 400 x 300.
        const QSize frameExtra = dialog.frameGeometry().size() - dialog.geometry().size();
        dialog.move(100, 80);
        dialog.resize(QSize(400, 300) - frameExtra);
        ASSERT_EQ(dialog.frameGeometry(), QRect(100, 80, 400, 300));
        // Closing with accept writes the placement.
        dialog.accept();
    }
    // The frame's left, top, right and bottom, with right = 100 + 400 and bottom = 80 + 300,
    // followed by the two numbers written as 1 and 0.
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/ProcManagerWinPos")).toString(),
              QStringLiteral("100,80,500,380,1,0"));
    CAnchorDialog again;
    again.resize(200, 100);
    auto* child = new QPushButton(&again);
    child->setGeometry(10, 10, 50, 20);
    again.AddAnchor(child, controls::kAnchorTopLeft, controls::kAnchorBottomRight);
    again.EnableSaveRestore(QStringLiteral("Settings"), QStringLiteral("ProcManagerWinPos"));
    again.show();
    EXPECT_EQ(again.frameGeometry(), QRect(100, 80, 400, 300));
    // The minimum comes from the size before show, 200 x 100, and not from the restored placement.
    EXPECT_EQ(again.minimumSize(), QSize(200, 100));
    // The child stretches by however much wider than 200 the restored dialog is.
    EXPECT_EQ(child->width(), 50 + again.width() - 200);
}

TEST_F(PlacementTest, AValueWithFiveNumbersIsIgnored)
{
    QSettings().setValue(QStringLiteral("Settings/Pos"), QStringLiteral("100,80,500,380,1"));
    CAnchorDialog dialog;
    dialog.setGeometry(10, 20, 200, 100);
    dialog.EnableSaveRestore(QStringLiteral("Settings"), QStringLiteral("Pos"));
    dialog.show();
    // A value that cannot be read leaves the geometry as it was set.
    EXPECT_EQ(dialog.geometry(), QRect(10, 20, 200, 100));
}

TEST(PlacementTextTest, SixNumbersOrNothing)
{
    struct Case {
        const char* name;
        const char* text;
        bool read;
    };
    // A negative origin still reads, while a letter, an empty text or a count other than six does
    // not.
    const Case cases[]{
        {"six", "1,2,3,4,1,0", true},   {"five", "1,2,3,4,1", false}, {"empty", "", false},
        {"letter", "1,2,x,4,1,0", false}, {"negative", "-5,-6,300,200,3,0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controls::ParsePlacement(QString::fromLatin1(c.text)).has_value(), c.read) << c.name;
    }
}

}  // namespace

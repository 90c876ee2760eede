// "由零件包围盒创建毛坯" driven as a user drives it: the part box shown by its corners, the
// allowance typed, and 确定 refusing a stock that is no box or too large, each attempt
// starting again from the part box.

#include "cutting/dialogs/stock_from_part_dlg.h"

#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cutting::dialogs;
using cutting::BlankBox;
using cutting::defaultStockBoxSetting;
using cutting::StockBoxSetting;

const std::filesystem::path kAppFolder = testsupport::sourceFolder();

// A part box as the part container gives it: x max, x min, y max, y min, z max, z min.
struct PartBox {
    float xMax, xMin, yMax, yMin, zMax, zMin;
};
// A 10 × 10 footprint, 5 high, with its top at z = 0.
constexpr PartBox kPart{10.0f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f};

class StockFromPartDlgTest : public testing::Test {
protected:
    CStockFromPartDlg& open(const PartBox& part = kPart, const std::filesystem::path& folder = kAppFolder)
    {
        // The constructor takes each axis's maximum before its minimum, in the part container's
        // order.
        dialog = std::make_unique<CStockFromPartDlg>(part.xMax, part.xMin, part.yMax, part.yMin, part.zMax,
                                                     part.zMin, folder);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }
    // Types the allowance over what the field holds and presses 确定.
    void okWith(const char* allowance)
    {
        QLineEdit* edit = dialog->AllowanceEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(allowance));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    }
    // Checks for a single message, the dialog still open and not accepted, and the allowance edit
    // focused with its whole text selected. It then clears the messages so the next attempt starts
    // with none.
    void expectRefused(const char* message, const char* allowance)
    {
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), dialog->AllowanceEdit());
        EXPECT_EQ(dialog->AllowanceEdit()->selectedText(), QString::fromUtf8(allowance));
        messages.clear();
    }

    std::unique_ptr<CStockFromPartDlg> dialog;
    QStringList messages;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        EXPECT_EQ(request.icon, QMessageBox::Critical);
        return int(QMessageBox::Ok);
    }};
};

TEST_F(StockFromPartDlgTest, ShowsTheCornersNormalisedAndAZeroAllowance)
{
    open(PartBox{10.0f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f});
    // The corners are shown as the three maxima (x, y, z) followed by the three minima.
    const char* shown[] = {"10.", "10.", "0.", "0.", "0.", "-5."};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dialog->CornerField(i)->text(), QString::fromUtf8(shown[i]));
        EXPECT_TRUE(dialog->CornerField(i)->isReadOnly());
    }
    EXPECT_EQ(dialog->AllowanceEdit()->text(), QStringLiteral("0."));

    // Four decimals, as printf rounds them.
    open(PartBox{1.25f, -0.00004f, 2.00005f, -123.45678f, 0.5f, 0.0f});
    const char* rounded[] = {"1.25", "2.0001", "0.5", "0.", "-123.4568", "0."};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dialog->CornerField(i)->text(), QString::fromUtf8(rounded[i]));
    }
}

TEST_F(StockFromPartDlgTest, TheAllowanceGrowsOrShrinksEverySide)
{
    struct Case {
        const char* allowance;
        BlankBox box;
    };
    // The allowance is added outward on every side. With −2, x runs 0 + 2 to 10 − 2 and z runs
    // from 0 − 2 down to −5 + 2.
    for (const Case& c : {Case{"-2", {2.0f, 8.0f, 2.0f, 8.0f, -2.0f, -3.0f}},
                          Case{"0", {0.0f, 10.0f, 0.0f, 10.0f, 0.0f, -5.0f}},
                          Case{"1.5", {-1.5f, 11.5f, -1.5f, 11.5f, 1.5f, -6.5f}}}) {
        SCOPED_TRACE(c.allowance);
        open();
        okWith(c.allowance);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->Box(), c.box);
    }
}

TEST_F(StockFromPartDlgTest, OkRefusesAStockThatIsNoBoxOrTooLarge)
{
    struct Case {
        PartBox part;
        const char* allowance;
        const char* message;
    };
    // −3 inverts the z range, and −2.5 leaves top and bottom both at −2.5; both get the
    // parameter-error refusal. A flat part with allowance 0 or 0.0005 is too small. 100000 wide,
    // or 99990 + 2 × 5, is too large. A 1e38 allowance beside a 3e38 side gets the
    // parameter-too-large refusal.
    const Case cases[] = {
        // z is 5 high: shrinking by 3 on each side leaves nothing.
        {kPart, "-3", "参数错误,请重新设置"},
        {kPart, "-2.5", "参数错误,请重新设置"},
        {{10.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f}, "0", "毛坯尺寸太小,请重新设置"},
        {{10.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f}, "0.0005", "毛坯尺寸太小,请重新设置"},
        {{100000.0f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f}, "0", "毛坯尺寸太大,请重新设置"},
        {{99990.0f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f}, "5", "毛坯尺寸太大,请重新设置"},
        // Too small is named before too large.
        {{100000.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f}, "0", "毛坯尺寸太小,请重新设置"},
        {{3.0e38f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f}, "100000000000000000000000000000000000000",
         "参数太大,请重新设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.allowance) + " " + c.message);
        open(c.part);
        messages.clear();
        okWith(c.allowance);
        expectRefused(c.message, c.allowance);
    }
}

TEST_F(StockFromPartDlgTest, AFlatPartTakesAnAllowanceAboveZero)
{
    // A zero-height part is accepted once the allowance gives it height: z runs from 2 − 1 to 2 +
    // 1.
    open(PartBox{10.0f, 0.0f, 10.0f, 0.0f, 2.0f, 2.0f});
    okWith("1");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Box(), (BlankBox{-1.0f, 11.0f, -1.0f, 11.0f, 3.0f, 1.0f}));
}

// Each refused 6 would make 99990 + 12 = 100002 wide, and it is refused again identically. The
// accepted 4 then gives the same box as on a fresh dialog, so a refused attempt does not grow the
// part box.
TEST_F(StockFromPartDlgTest, EveryAttemptStartsFromThePartBox)
{
    const PartBox part{99990.0f, 0.0f, 10.0f, 0.0f, 0.0f, -5.0f};
    open(part);
    okWith("6");
    expectRefused("毛坯尺寸太大,请重新设置", "6");
    okWith("6");
    expectRefused("毛坯尺寸太大,请重新设置", "6");
    okWith("4");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const BlankBox afterRefusals = dialog->Box();

    open(part);
    okWith("4");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(afterRefusals, dialog->Box());
    EXPECT_EQ(afterRefusals, (BlankBox{-4.0f, 99994.0f, -4.0f, 14.0f, 4.0f, -9.0f}));
}

TEST_F(StockFromPartDlgTest, EnterDoesNothingAndAMissingPictureLeavesItEmpty)
{
    open();
    EXPECT_FALSE(dialog->Picture()->pixmap().isNull());
    // Return in the allowance edit and Enter on the focused 确定 leave the dialog open; only Escape
    // ends it, as rejected.
    QTest::keyClick(dialog->AllowanceEdit(), Qt::Key_Return);
    dialog->OkButton()->setFocus();
    QTest::keyClick(dialog->OkButton(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->AllowanceEdit(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.isEmpty());

    testsupport::TempDir empty;
    open(kPart, empty.path());
    // A folder without the picture leaves the label blank without any message.
    EXPECT_TRUE(dialog->Picture()->pixmap().isNull());
}

}  // namespace

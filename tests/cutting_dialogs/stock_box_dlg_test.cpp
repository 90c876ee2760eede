// "设置毛坯" driven as a user drives it: the reference point chosen from the list, the six
// entries typed, 确定 refusing what makes no box and keeping the focus on the field at
// fault, and the box and the normalised entries it returns.

#include "cutting/dialogs/stock_box_dlg.h"

#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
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

// The picture is loaded from this folder; the test at the end checks that an empty folder leaves
// it blank.
const std::filesystem::path kAppFolder = testsupport::sourceFolder();

class StockBoxDlgTest : public testing::Test {
protected:
    // A fresh dialog replaces the previous one on each call, starting from the metric defaults
    // unless a setting is given.
    CStockBoxDlg& open(StockBoxSetting setting = defaultStockBoxSetting(true),
                       const std::filesystem::path& folder = kAppFolder)
    {
        dialog = std::make_unique<CStockBoxDlg>(std::move(setting), folder);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }
    // Replaces the field's text by typing, the focus staying in it.
    void type(StockBoxField field, const char* text)
    {
        QLineEdit* edit = dialog->Field(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Fields are typed in index order, so the focus ends in the last field, the height.
    void typeAll(const std::array<const char*, kStockFieldCount>& texts)
    {
        for (int field = 0; field < kStockFieldCount; ++field) {
            type(StockBoxField(field), texts[field]);
        }
    }
    // Picks the list entry by keys, as a user without the mouse does.
    void choose(int reference)
    {
        QComboBox* list = dialog->ReferenceCombo();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < reference; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        ASSERT_EQ(list->currentIndex(), reference);
    }

    std::unique_ptr<CStockBoxDlg> dialog;
    QStringList messages;
    // Catches every message box, records its text, requires a critical icon and answers Ok, so
    // refusals never block.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        EXPECT_EQ(request.icon, QMessageBox::Critical);
        return int(QMessageBox::Ok);
    }};
};

// Reference 0 centres x and y on the point and hangs the box down from it: x 9.5..10.5, y 19..21,
// z 27..30. References 1 to 4 put the point at a top corner. Reference 1, for example, gives x
// 9..10 with the point at x max and y 20..22 with the point at y min. References 5 to 8 put it at
// the matching bottom corner, so z runs 30..33. Indexes outside the list, such as 9 or −1, fall
// back to the top centre.
TEST(StockBoxAtTest, EachReferencePointSitsAtItsPlaceOnTheBox)
{
    // The point (10, 20, 30), length 1, width 2, height 3.
    struct Case {
        int reference;
        BlankBox box;  // x min, x max, y min, y max, z max, z min
    };
    const Case cases[] = {
        {0, {9.5f, 10.5f, 19.0f, 21.0f, 30.0f, 27.0f}},  {1, {9.0f, 10.0f, 20.0f, 22.0f, 30.0f, 27.0f}},
        {2, {9.0f, 10.0f, 18.0f, 20.0f, 30.0f, 27.0f}},  {3, {10.0f, 11.0f, 18.0f, 20.0f, 30.0f, 27.0f}},
        {4, {10.0f, 11.0f, 20.0f, 22.0f, 30.0f, 27.0f}}, {5, {9.0f, 10.0f, 20.0f, 22.0f, 33.0f, 30.0f}},
        {6, {9.0f, 10.0f, 18.0f, 20.0f, 33.0f, 30.0f}},  {7, {10.0f, 11.0f, 18.0f, 20.0f, 33.0f, 30.0f}},
        {8, {10.0f, 11.0f, 20.0f, 22.0f, 33.0f, 30.0f}},
        // Outside the list: the top centre.
        {9, {9.5f, 10.5f, 19.0f, 21.0f, 30.0f, 27.0f}},  {-1, {9.5f, 10.5f, 19.0f, 21.0f, 30.0f, 27.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(StockBoxAt(c.reference, 10.0f, 20.0f, 30.0f, 1.0f, 2.0f, 3.0f), c.box);
    }
}

TEST(StockBoxAtTest, TheDefaultEntriesOfEachUnitMakeTheDefaultBlank)
{
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        EXPECT_EQ(StockBoxOf(defaultStockBoxSetting(metric)), cutting::defaultBlankBox(metric));
    }
    // The metric defaults are a 200 × 100 × 100 box under the top centre at the origin, hence x
    // ±100, y ±50 and z from 0 down to −100.
    EXPECT_EQ(StockBoxOf(defaultStockBoxSetting(true)), (BlankBox{-100.0f, 100.0f, -50.0f, 50.0f, 0.0f, -100.0f}));
}

TEST_F(StockBoxDlgTest, TypedEntriesGiveTheBoxOfTheChosenPoint)
{
    struct Case {
        int reference;
        std::array<const char*, kStockFieldCount> texts;
        BlankBox box;
    };
    const Case cases[] = {
        {0, {"0", "0", "0", "200", "100", "100"}, {-100.0f, 100.0f, -50.0f, 50.0f, 0.0f, -100.0f}},
        {8, {"10", "20", "30", "1", "2", "3"}, {10.0f, 11.0f, 20.0f, 22.0f, 33.0f, 30.0f}},
        {2, {"-5.5", "0", "-1", "0.5", "0.25", "2"}, {-6.0f, -5.5f, -0.25f, 0.0f, -1.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        open();
        choose(c.reference);
        typeAll(c.texts);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        // Once accepted, the box and the chosen reference stay readable from the dialog.
        EXPECT_EQ(dialog->Box(), c.box);
        EXPECT_EQ(dialog->Setting().reference, c.reference);
    }
}

// Reference 12 lies outside the list, so the top centre is shown and later stored as 0. Each
// stored text is shown normalised: "1.50" becomes "1.5", "-0.0" and "" become "0.", and "0100"
// becomes "100.".
TEST_F(StockBoxDlgTest, OpensOnTheTopCentreForAnUnknownPointAndReturnsTheTextsNormalised)
{
    StockBoxSetting setting{12, {"1.50", "-0.0", "", "200.000", "0100", "7.2500"}};
    open(setting);
    EXPECT_EQ(dialog->ReferenceCombo()->currentText(), QStringLiteral("顶面中心#1"));
    const char* shown[] = {"1.5", "0.", "0.", "200.", "100.", "7.25"};
    for (int field = 0; field < kStockFieldCount; ++field) {
        EXPECT_EQ(dialog->Field(StockBoxField(field))->text(), QString::fromUtf8(shown[field]));
    }

    type(kStockX, "-3.000");
    type(kStockLength, "200.000");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Setting().reference, 0);
    EXPECT_EQ(dialog->Setting().texts,
              (std::array<std::string, kStockFieldCount>{"-3.", "0.", "0.", "200.", "100.", "7.25"}));
    // Only the returned setting is normalised; the edit still shows the typed text.
    EXPECT_EQ(dialog->Field(kStockLength)->text(), QStringLiteral("200.000")) << "the field keeps what was typed";
}

// Fields are checked in index order and only the first fault is reported. That field gets the
// focus with its whole text selected. A length of 0 is not above zero and 100000 is too large,
// while a width of 99999.99 passes and "." is then read as a zero height. Coordinates beyond the
// float range in either sign are refused as too large.
TEST_F(StockBoxDlgTest, OkRefusesTheFirstEntryAtFaultAndSelectsIt)
{
    struct Case {
        std::array<const char*, kStockFieldCount> texts;
        StockBoxField atFault;
        const char* message;
    };
    const Case cases[] = {
        {{"0", "0", "0", "0", "100", "100"}, kStockLength, "参数必须大于0,请重新设置"},
        {{"0", "0", "0", "100000", "100", "100"}, kStockLength, "参数太大,请重新设置"},
        {{"0", "0", "0", "200", "99999.99", "."}, kStockHeight, "参数必须大于0,请重新设置"},
        {{"0", "400000000000000000000000000000000000000", "0", "0", "100", "100"}, kStockY, "参数太大,请重新设置"},
        {{"0", "0", "-340282350000000000000000000000000000000", "0", "100", "100"}, kStockZ, "参数太大,请重新设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        open();
        messages.clear();
        typeAll(c.texts);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        QLineEdit* field = dialog->Field(c.atFault);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), QString::fromUtf8(c.texts[c.atFault]));
    }
}

TEST_F(StockBoxDlgTest, ASizeLostNextToAHugeCoordinateIsRefusedWithoutMovingTheFocus)
{
    open();
    // At 1e20, adding half a length of 1 does not change the float, so the box has no extent along
    // x.
    typeAll({"100000000000000000000", "0", "0", "1", "1", "1"});
    // The focus stays where the user left it: in the last field, nothing selected.
    dialog->OkButton()->click();
    EXPECT_EQ(messages, QStringList{"参数错误,请重新设置"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->Field(kStockHeight));
    EXPECT_FALSE(dialog->Field(kStockHeight)->hasSelectedText());

    messages.clear();
    // The same sizes at x = 100000 stay distinct, so the box is accepted; the size limit does not
    // apply to coordinates.
    type(kStockX, "100000");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Box(), (BlankBox{99999.5f, 100000.5f, -0.5f, 0.5f, 0.0f, -1.0f}));
}

// Return and Enter in every field, in the list and on the focused 确定 neither accept nor refuse.
// Escape and 取消 both reject, and neither shows a message.
TEST_F(StockBoxDlgTest, EnterDoesNothingAndCancelOrEscapeEndsWithoutABox)
{
    open();
    for (int field = 0; field < kStockFieldCount; ++field) {
        QTest::keyClick(dialog->Field(StockBoxField(field)), Qt::Key_Return);
        QTest::keyClick(dialog->Field(StockBoxField(field)), Qt::Key_Enter);
    }
    QTest::keyClick(dialog->ReferenceCombo(), Qt::Key_Return);
    dialog->OkButton()->setFocus();
    QTest::keyClick(dialog->OkButton(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    QTest::keyClick(dialog->Field(kStockX), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    open();
    auto buttons = dialog->findChildren<QPushButton*>();
    // 取消 has no accessor, so it is found among the child buttons by its text.
    auto cancel = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->text() == "取消"; });
    ASSERT_NE(cancel, buttons.end());
    QTest::mouseClick(*cancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StockBoxDlgTest, ThePictureComesFromTheAppFolderAndAMissingOneLeavesItEmpty)
{
    open();
    EXPECT_FALSE(dialog->Picture()->pixmap().isNull());

    testsupport::TempDir empty;
    open(defaultStockBoxSetting(true), empty.path());
    EXPECT_TRUE(dialog->Picture()->pixmap().isNull());
    // Without the picture the reference list is still filled completely.
    EXPECT_EQ(dialog->ReferenceCombo()->count(), kStockReferenceCount);
}

}  // namespace

/*
 * Tests the header and footer page of the print settings against an Editor.ini written before the
 * page opens. Each part has a check box, an item combo, a text edit and three position buttons.
 * The tests drive these with clicks and keys and check which controls are enabled. They also
 * restore the defaults section and read the result back through StoreInto.
 */
#include "editor/print/editor_print_page.h"

#include "support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor::print::CEditorPrintPage;

// Part indexes taken by the page's accessors.
constexpr int kHeader = 0;
constexpr int kFooter = 1;

// Header on with its own text at the left, footer on with the date on the right; the
// factory copy has both parts on with the page number in the middle.
constexpr const char* kEditorIni =
    "[Print_Setting]\r\n"
    "bPrintHeader=1\r\n"
    "bPrintFooter=1\r\n"
    "PrintingItemOnHeader=4\r\n"
    "PrintingItemOnFooter=3\r\n"
    "PosOfPrintOnHeader=0\r\n"
    "PosOfPrintOnFooter=2\r\n"
    "strHeader=Shop A\r\n"
    "strFooter=Night shift\r\n"
    "[Print_Default]\r\n"
    "bPrintHeader=1\r\n"
    "bPrintFooter=1\r\n"
    "PrintingItemOnHeader=4\r\n"
    "PrintingItemOnFooter=0\r\n"
    "PosOfPrintOnHeader=1\r\n"
    "PosOfPrintOnFooter=1\r\n";

class PrintPageTest : public ::testing::Test {
protected:
    testsupport::TempDir folder;
    // Written before the page opens.
    std::filesystem::path ini = folder.write("Editor.ini", kEditorIni);
    int setups = 0;
    // setups counts calls of the print set-up callback given to the page.
    CEditorPrintPage page{folder.path(), [this] { ++setups; }};
};

TEST_F(PrintPageTest, OpensWithTheStoredChoices)
{
    // Header item 4 is the custom text, so its edit is enabled; the footer's date item 3 leaves
    // its edit disabled.
    EXPECT_TRUE(page.PartCheck(kHeader)->isChecked());
    EXPECT_EQ(page.ItemCombo(kHeader)->currentIndex(), 4);
    EXPECT_TRUE(page.TextEdit(kHeader)->isEnabled());
    EXPECT_EQ(page.TextEdit(kHeader)->text(), QStringLiteral("Shop A"));
    EXPECT_TRUE(page.PositionButton(kHeader, 0)->isChecked());
    EXPECT_EQ(page.ItemCombo(kFooter)->currentIndex(), 3);
    EXPECT_FALSE(page.TextEdit(kFooter)->isEnabled());
    EXPECT_TRUE(page.PositionButton(kFooter, 2)->isChecked());
}

TEST_F(PrintPageTest, RestoringDefaultsEmptiesBothTexts)
{
    // Restoring loads the Print_Default section: footer item 0 in position 1. Both texts are
    // emptied, although the defaults hold no text keys and the current settings do.
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("restoreDefaults")), Qt::LeftButton);
    EXPECT_TRUE(page.TextEdit(kHeader)->text().isEmpty());
    EXPECT_TRUE(page.TextEdit(kFooter)->text().isEmpty());
    EXPECT_EQ(page.ItemCombo(kFooter)->currentIndex(), 0);
    EXPECT_TRUE(page.PositionButton(kFooter, 1)->isChecked());
    settings::EditorSettings stored;
    page.StoreInto(stored);
    EXPECT_TRUE(stored.headerText.empty());
    EXPECT_TRUE(stored.footerText.empty());
}

struct ItemCase {
    const char* name;
    int item;
    bool editEnabled;
};

class PrintPageItems : public PrintPageTest, public testing::WithParamInterface<ItemCase> {};

TEST_P(PrintPageItems, OnlyTheCustomTextItemEnablesTheEdit)
{
    QComboBox* combo = page.ItemCombo(kFooter);
    combo->setFocus();
    // Home, then Down item times, walks the combo by keyboard to index item, so the page reacts as
    // it would to a user's choice.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < GetParam().item; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    ASSERT_EQ(combo->currentIndex(), GetParam().item);
    EXPECT_EQ(page.TextEdit(kFooter)->isEnabled(), GetParam().editEnabled);
    // Only the custom text item shows the stored footer text.
    if (GetParam().editEnabled) {
        EXPECT_EQ(page.TextEdit(kFooter)->text(), QStringLiteral("Night shift"));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, PrintPageItems,
                         testing::Values(ItemCase{"PageNumber", 0, false}, ItemCase{"PageOfPages", 1, false},
                                         ItemCase{"FileName", 2, false}, ItemCase{"Date", 3, false},
                                         ItemCase{"CustomText", 4, true}),
                         [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPageTest, TurningAPartOffDisablesItsControls)
{
    // Unchecking the header disables its combo, edit and all three position buttons. Checking it
    // again re-enables them with the text and position unchanged.
    QTest::mouseClick(page.PartCheck(kHeader), Qt::LeftButton);
    EXPECT_FALSE(page.PartCheck(kHeader)->isChecked());
    EXPECT_FALSE(page.ItemCombo(kHeader)->isEnabled());
    EXPECT_FALSE(page.TextEdit(kHeader)->isEnabled());
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(page.PositionButton(kHeader, p)->isEnabled());
    }
    // The footer stays as it was.
    EXPECT_TRUE(page.ItemCombo(kFooter)->isEnabled());
    QTest::mouseClick(page.PartCheck(kHeader), Qt::LeftButton);
    EXPECT_TRUE(page.ItemCombo(kHeader)->isEnabled());
    EXPECT_TRUE(page.TextEdit(kHeader)->isEnabled());
    EXPECT_EQ(page.TextEdit(kHeader)->text(), QStringLiteral("Shop A"));
    settings::EditorSettings stored;
    page.StoreInto(stored);
    EXPECT_TRUE(stored.printHeader);
    EXPECT_EQ(stored.headerPosition, 0);
}

TEST_F(PrintPageTest, PrintSetupButtonRunsTheActiveViewsSetup)
{
    // The button only calls the callback the page was given.
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("printSetup")), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
}

}  // namespace

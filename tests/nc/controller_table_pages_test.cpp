// The address and instruction pages: clicks on the grid open, commit and close the cell
// editors; rows are added, deleted and moved with their flags; the sections they write
// and read are compared byte for byte.

#include "controls/widgets/grid_list.h"
#include "nc/ctl_format.h"
#include "nc/factory_controller.h"
#include "nc/ui/controller/address_page.h"
#include "nc/ui/controller/instruction_page.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using controls::CGridListCtrl;
using nc::ui::CAddressPage;
using nc::ui::CInstructionPage;
using nc::ui::CTablePage;

// Converts a UTF-8 literal to the GBK bytes that the section text carries, so expected names
// compare byte for byte with what the pages write.
std::string gbk(const char* utf8) { return platform::utf8ToGbk(utf8); }

// Builds an address section of count rows W0, W1 and so on, each of kind X轴坐标, with incremental on
// for odd indexes, a value for every row but index 2, and codes G0, G1 and so on. For example,
// addressRows(3) gives W0 off with a value, W1 on with a value, and W2 off without one.
std::string addressRows(int count)
{
    std::vector<nc::AddressTableRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({"W" + std::to_string(i), gbk("X轴坐标"), i % 2 == 1, i != 2, "G" + std::to_string(i)});
    }
    return nc::FormatAddressSection(rows);
}

// Clicks a cell of the grid, at its centre or at a point given inside it.
void clickCell(CTablePage& page, int row, int column)
{
    CGridListCtrl* grid = page.Grid();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // In the check column the click goes one pixel inside the cell's left edge at mid height; in
    // every other column it goes to the centre.
    const QPoint at = column == CGridListCtrl::kCheckColumn ? QPoint(cell.left() + 1, cell.center().y()) : cell.center();
    // Item views take mouse input on their viewport, so the click is sent there in viewport
    // coordinates, the same ones visualRect returns.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void clickButton(CTablePage& page, const char* name)
{
    // The button is found by its object name among the page's children.
    QTest::mouseClick(page.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Each test gets a shown page and a message interceptor that records the text of every question
// and answers Yes, so deletes go ahead without a modal dialog stopping the test.
class AddressPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.show();
        // Geometry from visualRect and the grabbed image only mean something once the window is
        // exposed; the wait is bounded, so a missing expose fails the test instead of hanging it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, testsupport::kHangBoundMs));
    }
    CAddressPage page;
    QStringList asked;
    // Declared after asked, which its lambda appends to, so asked is built first and outlives the
    // interceptor.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        asked << request.text;
        return static_cast<int>(QMessageBox::Yes);
    }};
};

TEST_F(AddressPageTest, EmptyRowsAtTheEndAreDroppedAndOneInTheMiddleIsLeftOut)
{
    page.SetDefaults();
    const std::string factory = nc::FormatAddressSection(nc::FactoryAddressTable());
    for (int i = 0; i < 3; ++i) {
        clickButton(page, "add");
    }
    // Three adds after the 25 factory rows give 28.
    EXPECT_EQ(page.Grid()->rowCount(), 28);
    EXPECT_EQ(page.GetSectionText(), factory);
    // Reading the text also drops the three empty rows at the end from the grid, bringing it back
    // to 25.
    EXPECT_EQ(page.Grid()->rowCount(), 25);

    clickCell(page, 4, CAddressPage::kKindColumn);
    clickButton(page, "add");
    // With row 4 selected, add inserts the new row below it and selects it.
    EXPECT_EQ(page.SelectedRow(), 5);
    EXPECT_EQ(page.GetSectionText(), factory);
    // The empty row in the middle is not written, yet it stays in the grid, so 26 rows remain.
    EXPECT_EQ(page.Grid()->rowCount(), 26);
    EXPECT_TRUE(page.CellText(5, 0).isEmpty());
}

TEST_F(AddressPageTest, NewRowShowsAGreenYesAndAnEmptyIncrementalBox)
{
    ASSERT_TRUE(page.SetSectionText(addressRows(2)));
    clickButton(page, "add");
    // With nothing selected, the new row is appended after the two rows, at index 2.
    const int row = 2;
    EXPECT_EQ(page.CellText(row, CAddressPage::kValueColumn), QStringLiteral("Y"));
    EXPECT_FALSE(page.Grid()->GetRowFlag(row));
    // The viewport grab uses viewport coordinates too, so the cell's visualRect indexes the image
    // directly; the scan stops at the first strongly green pixel.
    const QImage shot = page.Grid()->viewport()->grab().toImage();
    const QRect cell = page.Grid()->visualRect(page.Grid()->model()->index(row, CAddressPage::kValueColumn));
    bool green = false;
    for (int y = cell.top(); y <= cell.bottom() && !green; ++y) {
        for (int x = cell.left(); x <= cell.right() && !green; ++x) {
            const QColor c = shot.pixelColor(x, y);
            green = c.green() > 200 && c.red() < 80 && c.blue() < 80;
        }
    }
    EXPECT_TRUE(green);
}

TEST_F(AddressPageTest, ValueFieldMustBeExactlyYOrN)
{
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {{"lower case", "y", false}, {"word", "YES", false}, {"empty", "", false},
                          {"yes", "Y", true},         {"no", "N", true}};
    for (const Case& c : cases) {
        // Two five-field rows in which only the second row's fourth field varies; the first row is
        // always valid.
        const std::string text = nc::JoinFields({"X", gbk("X轴坐标"), "0", "Y", "", "Z", gbk("Z轴坐标"), "1", c.value, ""});
        EXPECT_EQ(page.SetSectionText(text), c.accepted) << c.name;
        EXPECT_EQ(page.Grid()->rowCount(), 2) << c.name;  // the bad row and those before it stay
        if (c.accepted) {
            EXPECT_EQ(page.GetSectionText(), text) << c.name;
        }
    }
    // A row cut short after its fourth field is rejected and leaves no rows at all.
    EXPECT_FALSE(page.SetSectionText(nc::JoinFields({"X", "a", "0", "Y"})));
    EXPECT_EQ(page.Grid()->rowCount(), 0);
    // A third field of 2 is rejected, while the cases above pass with 0 and 1.
    EXPECT_FALSE(page.SetSectionText(nc::JoinFields({"X", "a", "2", "Y", ""})));
}

TEST_F(AddressPageTest, DeleteAsksAndTheLastRowLeavesTheNewLastSelected)
{
    ASSERT_TRUE(page.SetSectionText(addressRows(5)));
    // Delete with no selected row asks nothing.
    clickButton(page, "delete");  // nothing selected yet
    EXPECT_TRUE(asked.isEmpty());
    clickCell(page, 4, CAddressPage::kValueColumn);
    clickButton(page, "delete");
    // The interceptor answers Yes, so the last of the five rows goes and the selection moves to
    // the new last row, 3.
    EXPECT_EQ(asked, QStringList{QStringLiteral("你确定要删除此项目吗?")});
    EXPECT_EQ(page.Grid()->rowCount(), 4);
    EXPECT_EQ(page.SelectedRow(), 3);
    // Deleting row 1 keeps the flags of the rows after it with them.
    clickCell(page, 1, 0);
    clickButton(page, "delete");
    EXPECT_EQ(page.Grid()->rowCount(), 3);
    EXPECT_EQ(page.SelectedRow(), 1);
    // The rows are now W0, W2, W3. W2 was built with incremental off (even index) and W3 with it
    // on (odd index).
    EXPECT_EQ(page.CellText(1, 0), QStringLiteral("W2"));
    EXPECT_FALSE(page.Grid()->GetRowFlag(1));
    EXPECT_TRUE(page.Grid()->GetRowFlag(2));
}

TEST_F(AddressPageTest, MovesStopAtTheEndsAndTakeTheFlagAlong)
{
    const std::string text = addressRows(3);
    ASSERT_TRUE(page.SetSectionText(text));
    clickCell(page, 0, CAddressPage::kValueColumn);
    // Moving the first row up and the last row down changes nothing, so the text comes back
    // unchanged.
    clickButton(page, "moveUp");
    clickCell(page, 2, CAddressPage::kValueColumn);
    clickButton(page, "moveDown");
    EXPECT_EQ(page.GetSectionText(), text);

    clickCell(page, 1, CAddressPage::kValueColumn);  // W1, incremental on
    clickButton(page, "moveDown");
    EXPECT_EQ(page.SelectedRow(), 2);
    EXPECT_EQ(page.CellText(2, 0), QStringLiteral("W1"));
    EXPECT_TRUE(page.Grid()->GetRowFlag(2));
    EXPECT_FALSE(page.Grid()->GetRowFlag(1));
    // W2, which was built without a value, is now in row 1 and shows N.
    EXPECT_EQ(page.CellText(1, CAddressPage::kValueColumn), QStringLiteral("N"));
    // The selection follows the moved row, so two moves up take W1 from row 2 to row 0.
    clickButton(page, "moveUp");
    clickButton(page, "moveUp");
    EXPECT_EQ(page.CellText(0, 0), QStringLiteral("W1"));
    EXPECT_TRUE(page.Grid()->GetRowFlag(0));
}

TEST_F(AddressPageTest, CheckBoxClickTogglesOpensNothingAndClosesAnOpenEditor)
{
    ASSERT_TRUE(page.SetSectionText(addressRows(2)));
    clickCell(page, 0, CAddressPage::kWordColumn);
    // The word column opens the line edit.
    ASSERT_EQ(page.OpenEditor(), page.CellEdit());
    page.CellEdit()->setText(QStringLiteral("Q"));
    // Clicking the check square turns W0's incremental flag on, writes the edit's Q into the cell,
    // and closes the edit without opening another editor.
    QTest::mouseClick(page.Grid()->viewport(), Qt::LeftButton, {}, page.Grid()->CheckSquare(0).center());
    EXPECT_TRUE(page.Grid()->GetRowFlag(0));
    EXPECT_EQ(page.OpenEditor(), nullptr);
    EXPECT_FALSE(page.CellEdit()->isVisible());
    EXPECT_EQ(page.CellText(0, 0), QStringLiteral("Q"));
}

TEST_F(AddressPageTest, TextCellOpensTheEditWithItsTextSelected)
{
    ASSERT_TRUE(page.SetSectionText(addressRows(2)));
    clickCell(page, 1, CAddressPage::kCodesColumn);
    QLineEdit* edit = page.CellEdit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("G1"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("G1"));
    const QRect cell = page.Grid()->visualRect(page.Grid()->model()->index(1, CAddressPage::kCodesColumn));
    // The edit sits inside the cell: one pixel in from the left, two down from the top, two in
    // from the right, and flush with the bottom.
    EXPECT_EQ(edit->geometry(), QRect(QPoint(cell.left() + 1, cell.top() + 2), QPoint(cell.right() - 2, cell.bottom())));
    // Typed text is stored exactly as typed when another cell is clicked.
    edit->setText(QStringLiteral(" g01 "));
    clickCell(page, 0, CAddressPage::kWordColumn);
    EXPECT_EQ(page.CellText(1, CAddressPage::kCodesColumn), QStringLiteral(" g01 "));
    // The clicked word cell then opens the line edit for itself.
    EXPECT_EQ(page.OpenEditor(), page.CellEdit());
}

TEST_F(AddressPageTest, NameCellOpensTheComboOnThePrefixIgnoringCase)
{
    // The kind field holds just r.
    const std::string text = nc::JoinFields({"X", "r", "0", "N", ""});
    ASSERT_TRUE(page.SetSectionText(text));
    clickCell(page, 0, CAddressPage::kKindColumn);
    QComboBox* kinds = page.CellCombo(CAddressPage::kKindColumn);
    ASSERT_TRUE(kinds->isVisible());
    // The combo selects the item whose text starts with r, ignoring case.
    EXPECT_EQ(kinds->currentText(), QStringLiteral("R面的坐标"));
    // Clicking the value cell writes the combo's choice into the kind cell, closes the kind combo,
    // and opens the value combo on the stored N.
    clickCell(page, 0, CAddressPage::kValueColumn);
    EXPECT_FALSE(kinds->isVisible());
    EXPECT_EQ(page.CellText(0, CAddressPage::kKindColumn), QStringLiteral("R面的坐标"));
    QComboBox* values = page.CellCombo(CAddressPage::kValueColumn);
    ASSERT_TRUE(values->isVisible());
    EXPECT_EQ(values->currentText(), QStringLiteral("N"));
    // Item 0 is Y. Choosing it commits at once and closes the combo, and the kind is written out
    // as its GBK name.
    values->setCurrentIndex(0);
    EXPECT_EQ(page.GetSectionText(), nc::JoinFields({"X", gbk("R面的坐标"), "0", "Y", ""}));
    EXPECT_FALSE(values->isVisible());
}

TEST_F(AddressPageTest, ScrollAndHeaderPressCommitAndClose)
{
    page.SetDefaults();
    clickCell(page, 0, CAddressPage::kWordColumn);
    page.CellEdit()->setText(QStringLiteral("U"));
    // Moving the scroll bar commits U into its cell and closes the edit.
    page.Grid()->verticalScrollBar()->setValue(3);
    EXPECT_EQ(page.OpenEditor(), nullptr);
    EXPECT_EQ(page.CellText(0, 0), QStringLiteral("U"));

    page.Grid()->verticalScrollBar()->setValue(0);
    clickCell(page, 1, CAddressPage::kKindColumn);
    ASSERT_NE(page.OpenEditor(), nullptr);
    QHeaderView* header = page.Grid()->horizontalHeader();
    // A press on the header closes the open kind combo.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(3) + 5, 5));
    EXPECT_EQ(page.OpenEditor(), nullptr);
    // The release completes the press, so the header is not left mid-click.
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(3) + 5, 5));
}

// This test uses no fixture: the page is only shown, and nothing in the test asks a question.
TEST(InstructionPageTest, NewRowIsModalAndAFactoryTableEndingInASeparatorReads)
{
    CInstructionPage page;
    page.show();
    const std::string factory = nc::FormatInstructionSection(nc::FactoryInstructionTable());
    // The factory section ends with a separator because its last row's letter list is empty.
    ASSERT_EQ(factory.back(), nc::kFieldSeparator);
    ASSERT_TRUE(page.SetSectionText(factory));
    // That trailing separator still yields a final empty field, so all 38 rows are read and the
    // last has no letters.
    EXPECT_EQ(page.Grid()->rowCount(), 38);
    EXPECT_TRUE(page.CellText(37, CInstructionPage::kLettersColumn).isEmpty());
    EXPECT_EQ(page.GetSectionText(), factory);
    clickButton(page, "add");
    EXPECT_EQ(page.Grid()->rowCount(), 39);
    // A new instruction row starts with its flag on.
    EXPECT_TRUE(page.Grid()->GetRowFlag(38));
    // A three-field row is rejected, and so is empty text.
    EXPECT_FALSE(page.SetSectionText(nc::JoinFields({"G0", "a", "1"})));
    EXPECT_FALSE(page.SetSectionText(""));
}

}  // namespace

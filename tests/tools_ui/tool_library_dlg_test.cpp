// The tool library dialog over real library files in a temporary program folder.

#include "tools/ui/tool_library_dlg.h"

#include "controls/widgets/report_lists.h"
#include "list_cells.h"
#include "page_fixture.h"
#include "platform/ui/message_box.h"
#include "support/file_size_limit.h"
#include "support/source_folder.h"
#include "tools/tool_data.h"
#include "tools/ui/tool_def_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace tools::ui;
using platform::ui::MessageRequest;

class ToolLibraryDlgTest : public ::testing::Test, public tooltest::PageFixture {
protected:
    // Each box's text is recorded and answered with answer. Unlike the holder dialog test, icons
    // are not kept here.
    ToolLibraryDlgTest()
        : interceptor([this](const MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(answer);
          })
    {
    }
    std::filesystem::path library() const { return folder / "Config/ToolLib.ini"; }
    // Shows the dialog without waiting for activation. The tests here drive it with mouse clicks
    // at row positions on the viewport.
    std::unique_ptr<CToolLibraryDlg> open(CToolLibraryDlg::Mode mode)
    {
        auto dialog = std::make_unique<CToolLibraryDlg>(mode, services());
        dialog->show();
        return dialog;
    }
    // Column 0 of each top-level row, in display order, which reflects the current filter.
    static std::vector<QString> rows(const CToolLibraryDlg& dialog)
    {
        std::vector<QString> out;
        for (int i = 0; i < dialog.List().topLevelItemCount(); ++i) {
            out.push_back(dialog.List().topLevelItem(i)->text(0));
        }
        return out;
    }
    // Like chooseKind in the holder test, this emits activated itself, because setting the index
    // alone does not emit it.
    static void filter(CToolLibraryDlg& dialog, int index)
    {
        dialog.Filter().setCurrentIndex(index);
        emit dialog.Filter().activated(index);
    }
    // Centre of the row's visual rectangle in viewport coordinates, which is where mouse events on
    // the viewport are aimed. The row must exist.
    static QPoint rowCentre(const CToolLibraryDlg& dialog, int row)
    {
        return dialog.List().visualItemRect(dialog.List().topLevelItem(row)).center();
    }
    static void clickRow(CToolLibraryDlg& dialog, int row)
    {
        QTest::mouseClick(dialog.List().viewport(), Qt::LeftButton, {}, rowCentre(dialog, row));
    }

    std::vector<std::string> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    platform::ui::ScopedMessageInterceptor interceptor;
};

// Filter 0 shows all types. In the cases, index 1 shows kind 0, index 2 shows kind 1 and index 5
// shows no rows, so index n matches kind n-1. Rows keep the order their entries have in the file.
TEST_F(ToolLibraryDlgTest, TheFilterListsByTypeInFileOrder)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    putLibraryTool(tooltest::solidTool("T2", 1));
    putLibraryTool(tooltest::solidTool("T3", 0));
    putLibraryTool(tooltest::solidTool("T7", 7));
    auto dialog = open(CToolLibraryDlg::Management);
    struct Case {
        const char* name;
        int filter;
        std::vector<QString> rows;
    };
    for (const Case& c : {Case{"cylinders", 1, {"T1", "T3"}}, Case{"balls", 2, {"T2"}}, Case{"chamfers", 5, {}},
                          Case{"all types", 0, {"T1", "T2", "T3", "T7"}}}) {
        filter(*dialog, c.filter);
        EXPECT_EQ(rows(*dialog), c.rows) << c.name;
    }
    // Column 1 holds the type name and column 2 the diameter, shown with a trailing dot. Row 3 is
    // T7, of kind 7.
    EXPECT_EQ(dialog->List().topLevelItem(3)->text(1), "圆柱刀");
    EXPECT_EQ(dialog->List().topLevelItem(0)->text(2), "10.");
}

// A name longer than an even share of the list's width shows whole, with the tool icon
// before it, and so do the other columns.
TEST_F(ToolLibraryDlgTest, EveryColumnShowsItsTextsWhole)
{
    // The tool icon is copied into the program folder so rows draw it and its width counts when
    // cutCells looks for elided text.
    std::filesystem::create_directories(folder / "Resource");
    std::filesystem::copy_file(testsupport::sourceFolder() / "Resource/Tool.ico", folder / "Resource/Tool.ico");
    putLibraryTool(tooltest::solidTool("D10A1(R0.5)-FINISH", 1));
    putLibraryTool(tooltest::solidTool("T2", 0));
    auto dialog = open(CToolLibraryDlg::Management);
    ASSERT_EQ(dialog->List().topLevelItemCount(), 2);
    const QStringList cut = tooltest::cutCells(dialog->List());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ToolLibraryDlgTest, AddingAnExistingNameUpdatesItsSectionAndAddsARow)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    auto dialog = open(CToolLibraryDlg::Management);
    // With only balls shown, a kind-0 tool would normally be hidden.
    filter(*dialog, 2);  // balls only
    tools::ToolRecord edited = tooltest::solidTool("T1", 0);
    edited.toolDims[tools::dim::Diameter] = "12.";
    // Add calls the editor with the name TOOL and mode 0. The returned tool reuses the existing
    // name T1, with a diameter of 12.
    dialog->SetToolEditor([&](const std::string& name, std::uint8_t mode) -> std::optional<tools::ToolRecord> {
        EXPECT_EQ(name, "TOOL");
        EXPECT_EQ(mode, 0);
        return edited;
    });
    dialog->AddButton()->click();
    // Even under the balls filter, the added row is listed and selected.
    EXPECT_EQ(rows(*dialog), std::vector<QString>{"T1"});
    EXPECT_EQ(dialog->SelectedName(), "T1");
    // Refiltering to all types shows a single T1 carrying the new diameter. The existing section
    // was updated in place rather than a second section being added.
    filter(*dialog, 0);
    EXPECT_EQ(rows(*dialog), std::vector<QString>{"T1"});
    EXPECT_EQ(dialog->List().topLevelItem(0)->text(2), "12.");
    // A second Add, without refiltering, appends another T1 row to the list.
    dialog->AddButton()->click();
    EXPECT_EQ(rows(*dialog), (std::vector<QString>{"T1", "T1"}));
}

TEST_F(ToolLibraryDlgTest, ModifyingRenamesTheSectionInPlaceAndWritesTheValues)
{
    putLibraryTool(tooltest::solidTool("T", 0));
    putLibraryTool(tooltest::solidTool("T1", 0));
    putLibraryTool(tooltest::solidTool("T2", 0));
    const std::string before = testsupport::readBytes(library());
    auto dialog = open(CToolLibraryDlg::Management);
    // Selecting row 1 (T1) makes Modify call the editor with that name and mode 1.
    clickRow(*dialog, 1);
    tools::ToolRecord edited = tooltest::solidTool("T10", 0);
    dialog->SetToolEditor([&](const std::string& name, std::uint8_t mode) -> std::optional<tools::ToolRecord> {
        EXPECT_EQ(name, "T1");
        EXPECT_EQ(mode, 1);
        return edited;
    });
    dialog->ModifyButton()->click();
    // The header is renamed where it stood; [T] before it and [T2] after it are untouched.
    const std::string after = testsupport::readBytes(library());
    // header + 5 spans the old bytes before the header plus the five characters of [T10]. Equality
    // shows that nothing before the header changed and that the new header took the old one's
    // place.
    const std::size_t header = before.find("[T1]");
    EXPECT_EQ(after.substr(0, header + 5), before.substr(0, header) + "[T10]");
    // Everything from [T2] to the end of the file must match the old bytes exactly.
    EXPECT_EQ(after.substr(after.find("[T2]")), before.substr(before.find("[T2]")));
    EXPECT_EQ(rows(*dialog), (std::vector<QString>{"T", "T10", "T2"}));

    // A length of 60 is shown as 60. in column 3 but stored as written, 60, as ReadSummary
    // confirms. The row stays at index 1 because the name is unchanged.
    edited.toolDims[tools::dim::Length] = "60";
    dialog->SetToolEditor([&](const std::string&, std::uint8_t) { return std::optional(edited); });
    dialog->ModifyButton()->click();
    EXPECT_EQ(dialog->List().topLevelItem(1)->text(3), "60.");
    tools::ToolSummary summary;
    tools::CToolData data;
    ASSERT_TRUE(data.ReadSummary(summary, "T10", library()));
    EXPECT_EQ(summary.length, "60");
}

TEST_F(ToolLibraryDlgTest, DeletingAsksAndRemovesTheSection)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    putLibraryTool(tooltest::solidTool("T2", 0));
    auto dialog = open(CToolLibraryDlg::Management);
    clickRow(*dialog, 0);
    // Answering No keeps both the rows and the file.
    answer = QMessageBox::No;
    const std::string before = testsupport::readBytes(library());
    dialog->DeleteButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"你确定要从刀库中删除此刀具吗?"});
    EXPECT_EQ(rows(*dialog), (std::vector<QString>{"T1", "T2"}));
    EXPECT_EQ(testsupport::readBytes(library()), before);

    answer = QMessageBox::Yes;
    // After Yes, the row and its section are gone, the selection is cleared, and Delete is
    // disabled because nothing is selected.
    dialog->DeleteButton()->click();
    EXPECT_EQ(rows(*dialog), std::vector<QString>{"T2"});
    EXPECT_EQ(dialog->SelectedName(), "");
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
    EXPECT_EQ(testsupport::readBytes(library()).find("[T1]"), std::string::npos);
}

TEST_F(ToolLibraryDlgTest, FailedWritesKeepTheLibraryAndSaySo)
{
    // Forty entries and a limit of half the file size make both writes fail partway.
    for (int i = 0; i < 40; ++i) {
        putLibraryTool(tooltest::solidTool(("T" + std::to_string(i)).c_str(), 0));
    }
    const std::string before = testsupport::readBytes(library());
    auto dialog = open(CToolLibraryDlg::Management);
    clickRow(*dialog, 1);
    // Modify would rename T1 to T100. Delete first asks and is answered Yes, then fails too.
    dialog->SetToolEditor([](const std::string&, std::uint8_t) { return std::optional(tooltest::solidTool("T100", 0)); });
    {
        testsupport::FileSizeLimit limit(before.size() / 2);
        dialog->ModifyButton()->click();
        dialog->DeleteButton()->click();
    }
    // Each failed write reports the same error, and afterwards the file keeps its bytes and row 1
    // keeps the name T1.
    EXPECT_EQ(messages, (std::vector<std::string>{"刀具库文件不存在或损坏", "你确定要从刀库中删除此刀具吗?",
                                                  "刀具库文件不存在或损坏"}));
    EXPECT_EQ(testsupport::readBytes(library()), before);
    EXPECT_EQ(dialog->List().topLevelItem(1)->text(0), "T1");
}

TEST_F(ToolLibraryDlgTest, SelectionModeReturnsTheDoubleClickedRow)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    putLibraryTool(tooltest::solidTool("T2", 1));
    auto dialog = open(CToolLibraryDlg::Selection);
    // Selection mode hides Add, and OK stays disabled until a row is selected.
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_FALSE(dialog->AddButton()->isVisible());
    clickRow(*dialog, 1);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // Double-clicking a row accepts the dialog with that row's name as the result.
    QTest::mouseDClick(dialog->List().viewport(), Qt::LeftButton, {}, rowCentre(*dialog, 1));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedName(), "T2");
}

TEST_F(ToolLibraryDlgTest, DoubleClickingEmptySpaceClearsTheSelectionAndReturnsNothing)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    auto dialog = open(CToolLibraryDlg::Selection);
    clickRow(*dialog, 0);
    // A point 5 pixels above the viewport's bottom edge, below the only row, so the double click
    // lands on no item.
    const QPoint below(10, dialog->List().viewport()->height() - 5);
    QTest::mouseDClick(dialog->List().viewport(), Qt::LeftButton, {}, below);
    // The dialog stays open, the earlier selection is dropped, and OK is disabled again.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->SelectedName(), "");
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
}

TEST_F(ToolLibraryDlgTest, AMissingLibraryIsReportedWithAnEmptyList)
{
    // No library file was put, so opening reports the error once and still shows an empty list.
    auto dialog = open(CToolLibraryDlg::Management);
    EXPECT_EQ(messages, std::vector<std::string>{"刀具库文件不存在或损坏"});
    EXPECT_EQ(dialog->List().topLevelItemCount(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ToolLibraryDlgTest, TheToolTabShowsWhatTheKindUsesInRange)
{
    tools::ToolRecord taper = tooltest::solidTool("TAPER", 3);
    // For kind 3, the second label names the cone's top diameter, and the second value and the
    // angle are both shown.
    taper.toolDims = {"10", "20", "30", "50"};
    tools::ToolRecord bull = tooltest::solidTool("BULL", 2);
    // For kind 2, the second slot is the corner radius and no angle is shown. A length of 60000 is
    // out of range, so its field stays blank.
    bull.toolDims = {"10", "2", "30", "60000"};
    tools::ToolRecord cylinder = tooltest::solidTool("CYL", 0);
    // A cylinder with no shank defined shows blank shank fields and no second value.
    cylinder.shankDefined = 0;
    putLibraryTool(taper);
    putLibraryTool(bull);
    putLibraryTool(cylinder);
    // The page is built on its own, without the dialog. ShowTool takes the name of an entry put
    // into the library above.
    CToolDefPage page(services());
    auto field = [&page](int id) { return page.ControlAs<QLineEdit>(id)->text(); };
    auto label = [&page] { return page.ControlAs<QLabel>(tooldef::SecondLabel)->text(); };

    page.ShowTool("TAPER");
    EXPECT_EQ(label(), "锥体上底直径");
    EXPECT_EQ(field(tooldef::Second), "20.");
    EXPECT_EQ(field(tooldef::Angle), "30.");
    EXPECT_EQ(field(tooldef::Type), "锥度刀");

    page.ShowTool("BULL");
    EXPECT_EQ(label(), "刀角半径");
    EXPECT_EQ(field(tooldef::Second), "2.");
    EXPECT_EQ(field(tooldef::Angle), "");
    EXPECT_EQ(field(tooldef::Length), "") << "out of range";

    page.ShowTool("CYL");
    EXPECT_EQ(field(tooldef::Diameter), "10.");
    EXPECT_EQ(field(tooldef::Second), "");
    EXPECT_EQ(field(tooldef::ShankTopDiameter), "") << "shank not defined";
}

}  // namespace

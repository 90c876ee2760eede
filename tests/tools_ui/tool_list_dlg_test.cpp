// The tool list dialog over a document's list, with tool-list files in a temporary folder.

#include "tools/ui/tool_list_dlg.h"

#include "controls/widgets/report_lists.h"
#include "list_cells.h"
#include "page_fixture.h"
#include "platform/ui/message_box.h"
#include "support/file_size_limit.h"
#include "support/source_folder.h"
#include "tools/tool_data.h"
#include "tools/tool_list_file.h"

#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace tools::ui;
using platform::ui::MessageRequest;

// Builds a solid tool of the given kind with its number set, so list tests control numbering and
// duplicates.
tools::ToolRecord numbered(const char* name, const char* number, int kind = 0)
{
    tools::ToolRecord tool = tooltest::solidTool(name, kind);
    tool.number = number;
    return tool;
}

class ToolListDlgTest : public ::testing::Test, public tooltest::PageFixture {
protected:
    // Each box's text and icon are recorded, and the box is answered with answer, as in the other
    // dialog tests.
    ToolListDlgTest()
        : interceptor([this](const MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              icons.push_back(request.icon);
              return static_cast<int>(answer);
          })
    {
    }
    // The dialog works on the fixture's tools vector. Export reads it at click time and Import
    // fills it, so tests may change tools after opening. Both file pickers return chosenPath. A
    // path is valid only when it is non-empty and at most 254 characters long.
    std::unique_ptr<CToolListDlg> open()
    {
        ToolListFiles files;
        files.chooseImport = [this](const QString&) { return chosenPath; };
        files.chooseExport = [this](const QString&) { return chosenPath; };
        files.validFileName = [](const QString& path) { return !path.isEmpty() && path.size() <= 254; };
        auto dialog = std::make_unique<CToolListDlg>(tools, services(), files);
        // Whatever tool the dialog passes in, the editor returns edited; it starts empty until a
        // test sets it.
        dialog->SetToolEditor([this](const std::optional<tools::ToolRecord>&) { return edited; });
        dialog->show();
        return dialog;
    }
    // Reads one cell of the list; the row must exist.
    static QString cell(const CToolListDlg& dialog, int row, int column)
    {
        return dialog.List().topLevelItem(row)->text(column);
    }
    static void clickRow(CToolListDlg& dialog, int row)
    {
        QTest::mouseClick(dialog.List().viewport(), Qt::LeftButton, {},
                          dialog.List().visualItemRect(dialog.List().topLevelItem(row)).center());
    }
    // Names come from the fixture vector, not the widget, to check what the dialog actually
    // stored.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& t : tools) {
            out.push_back(t.name);
        }
        return out;
    }
    // Writes the encoded list to a file and points both pickers at it, so the next Import reads
    // it.
    void writeList(const std::vector<tools::ToolRecord>& list, const char* file)
    {
        testsupport::writeBytes(folder / file, tools::encodeToolList(list));
        chosenPath = QString::fromStdString((folder / file).string());
    }

    std::vector<tools::ToolRecord> tools;
    std::optional<tools::ToolRecord> edited;
    QString chosenPath;
    std::vector<std::string> messages;
    std::vector<QMessageBox::Icon> icons;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    platform::ui::ScopedMessageInterceptor interceptor;
};

TEST_F(ToolListDlgTest, NewToolsAreNormalisedAndDuplicateNumbersReported)
{
    auto dialog = open();
    // 007 is stored and shown as 7.
    edited = numbered("A", "007");
    dialog->NewButton()->click();
    EXPECT_EQ(cell(*dialog, 0, 0), "7");
    EXPECT_EQ(tools.at(0).number, "7");
    EXPECT_TRUE(messages.empty());

    // 07 also normalises to 7. The duplicate is reported in an Information box, but the tool is
    // still added, leaving two records.
    edited = numbered("B", "07");
    dialog->NewButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"相同刀具编号的刀具重复定义"});
    EXPECT_EQ(icons.back(), QMessageBox::Information);
    EXPECT_EQ(tools.size(), 2u);

    messages.clear();
    clickRow(*dialog, 0);
    // Editing row 0 to number 7 is reported again, because the check compares against the other
    // rows and row 1 also holds 7.
    edited = numbered("A2", "7");
    dialog->EditButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"相同刀具编号的刀具重复定义"}) << "row 1 holds 7 too";
}

TEST_F(ToolListDlgTest, EveryColumnShowsItsTextsWhole)
{
    std::filesystem::create_directories(folder / "Resource");
    std::filesystem::copy_file(testsupport::sourceFolder() / "Resource/Tool.ico", folder / "Resource/Tool.ico");
    tools = {numbered("D10A1(R0.5)-FINISH", "12", 1), numbered("T2", "2", 5)};
    auto dialog = open();
    ASSERT_EQ(dialog->List().topLevelItemCount(), 2);
    const QStringList cut = tooltest::cutCells(dialog->List());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ToolListDlgTest, EditingWithoutChangingTheNumberIsSilent)
{
    tools = {numbered("A", "1"), numbered("B", "2")};
    auto dialog = open();
    clickRow(*dialog, 1);
    // Keeping number 2 while renaming raises no box. The edit reaches both tools[1] and the row's
    // name column.
    edited = numbered("B2", "2");
    dialog->EditButton()->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tools[1].name, "B2");
    EXPECT_EQ(cell(*dialog, 1, 1), "B2");
}

TEST_F(ToolListDlgTest, MovesSwapRecordsAndFollowTheTool)
{
    tools = {numbered("A", "1"), numbered("B", "2"), numbered("C", "3"), numbered("D", "4")};
    auto dialog = open();
    // Up on the first row and Down on the last row change nothing.
    clickRow(*dialog, 0);
    dialog->UpButton()->click();
    clickRow(*dialog, 3);
    dialog->DownButton()->click();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Up on row 3 swaps D with C. The selection follows D to row 2, both as the selected item and
    // as the current item.
    dialog->UpButton()->click();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "D", "C"}));
    EXPECT_EQ(dialog->SelectedRow(), 2);
    EXPECT_TRUE(dialog->List().topLevelItem(2)->isSelected());
    EXPECT_EQ(dialog->List().currentItem(), dialog->List().topLevelItem(2));
    EXPECT_EQ(cell(*dialog, 2, 1), "D");
}

TEST_F(ToolListDlgTest, WithOneRowNeitherMoveDoesAnything)
{
    // With a single row, both moves are no-ops and the selection stays on row 0.
    tools = {numbered("A", "1")};
    auto dialog = open();
    clickRow(*dialog, 0);
    dialog->UpButton()->click();
    dialog->DownButton()->click();
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    EXPECT_EQ(dialog->SelectedRow(), 0);
}

TEST_F(ToolListDlgTest, DeleteAsksFirst)
{
    tools = {numbered("A", "1"), numbered("B", "2")};
    auto dialog = open();
    clickRow(*dialog, 0);
    // No keeps both tools and the selection. Yes removes A, clears the selection to -1, and
    // disables Delete.
    answer = QMessageBox::No;
    dialog->DeleteButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"你确实要删除此刀具吗?"});
    EXPECT_EQ(tools.size(), 2u);
    EXPECT_EQ(dialog->SelectedRow(), 0);
    answer = QMessageBox::Yes;
    dialog->DeleteButton()->click();
    EXPECT_EQ(names(), std::vector<std::string>{"B"});
    EXPECT_EQ(dialog->SelectedRow(), -1);
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
}

TEST_F(ToolListDlgTest, ClearAllOnAnEmptyListOnlyTellsAndOtherwiseAsks)
{
    auto dialog = open();
    // On an empty list, Clear only informs and asks nothing.
    dialog->ClearButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"刀具列表中没有任何刀具"});
    messages.clear();
    edited = numbered("A", "1");
    dialog->NewButton()->click();
    // With one tool, Clear asks first. answer is still Yes, so both the vector and the widget end
    // up empty.
    dialog->ClearButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"你确实要清除刀具列表中所有刀具吗?"});
    EXPECT_TRUE(tools.empty());
    EXPECT_EQ(dialog->List().topLevelItemCount(), 0);
}

TEST_F(ToolListDlgTest, ImportKeepsTheAcceptedToolsInFileOrder)
{
    tools = {numbered("OLD", "9")};
    auto dialog = open();
    struct Case {
        const char* name;
        std::vector<tools::ToolRecord> file;
        std::vector<std::string> after;
    };
    tools::ToolRecord badTaper = numbered("BADTAPER", "3", 3);
    badTaper.toolDims = {"10", "8", "30", "50"};
    tools::ToolRecord noNumber = numbered("NONUMBER", "");
    // Each import replaces the whole list with the accepted tools, in file order. Kind 5 and this
    // taper are refused. When every tool is refused, the list ends up empty and OLD is gone too. A
    // tool with an empty number is accepted and shows an empty cell.
    const Case cases[] = {
        {"one refused kind", {numbered("A", "1"), numbered("K5", "2", 5), numbered("B", "3")}, {"A", "B"}},
        {"a refused taper", {badTaper, numbered("C", "4")}, {"C"}},
        {"all refused", {numbered("K5", "2", 5)}, {}},
        {"an empty number", {noNumber}, {"NONUMBER"}},
    };
    for (const Case& c : cases) {
        writeList(c.file, "in.lst");
        dialog->ImportButton()->click();
        EXPECT_EQ(names(), c.after) << c.name;
        EXPECT_EQ(dialog->List().topLevelItemCount(), static_cast<int>(c.after.size())) << c.name;
    }
    EXPECT_EQ(cell(*dialog, 0, 0), "");
    // A file of four zero bytes leaves the list as it was and raises no box.
    testsupport::writeBytes(folder / "zero.lst", std::string(4, '\0'));
    chosenPath = QString::fromStdString((folder / "zero.lst").string());
    dialog->ImportButton()->click();
    EXPECT_EQ(names(), std::vector<std::string>{"NONUMBER"});
    EXPECT_TRUE(messages.empty());
}

// A damaged list of 100,000 tools whose names all split lines: the import shows one box,
// not one per tool, and keeps the list it had.
TEST_F(ToolListDlgTest, ADamagedListOfManyToolsGivesOneBox)
{
    tools = {numbered("OLD", "9")};
    auto dialog = open();
    std::vector<tools::ToolRecord> damaged;
    // Every name ends in a newline, so each of the 100000 tools is skipped.
    for (int i = 1; i <= 100000; ++i) {
        damaged.push_back(numbered(("T" + std::to_string(i) + "\n").c_str(), std::to_string(i).c_str()));
    }
    writeList(damaged, "damaged.lst");
    dialog->ImportButton()->click();
    ASSERT_EQ(messages.size(), 1U);
    // rfind with position 0 checks that the single message starts with the skipped count and the
    // first offending tool.
    EXPECT_EQ(messages[0].rfind("刀具列表中有100000个刀具的名称或尺寸含有换行符，已跳过: 第1个(T1 )", 0), 0U) << messages[0];
    EXPECT_EQ(icons, std::vector<QMessageBox::Icon>{QMessageBox::Warning});
    EXPECT_EQ(names(), std::vector<std::string>{"OLD"});
}

TEST_F(ToolListDlgTest, ExportThenImportGivesTheSameTools)
{
    auto dialog = open();
    // Exporting an empty list only informs. After that, exporting two tools and importing them
    // back gives records equal to the originals.
    dialog->ExportButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"刀具列表中没有任何刀具"});
    messages.clear();
    tools = {numbered("A", "1"), numbered("B", "2", 2)};
    const auto original = tools;
    chosenPath = QString::fromStdString((folder / "out.lst").string());
    dialog->ExportButton()->click();
    tools.clear();
    dialog->ImportButton()->click();
    EXPECT_EQ(tools, original);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ToolListDlgTest, OverlongPathsAreRefused)
{
    tools = {numbered("A", "1")};
    auto dialog = open();
    // 255 characters fails validFileName, so Import and Export each show the invalid-name box and
    // the list is unchanged.
    chosenPath = QString(255, QLatin1Char('a'));
    dialog->ImportButton()->click();
    dialog->ExportButton()->click();
    EXPECT_EQ(messages, (std::vector<std::string>{"无效文件名", "无效文件名"}));
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
}

TEST_F(ToolListDlgTest, AFailedExportKeepsTheOldFileAndSaysSo)
{
    std::vector<tools::ToolRecord> many;
    // Sixty tools all share number 1; the export does not refuse them.
    for (int i = 0; i < 60; ++i) {
        many.push_back(numbered(("T" + std::to_string(i)).c_str(), "1"));
    }
    writeList({numbered("OLD", "1")}, "old.lst");
    const std::string before = testsupport::readBytes(folder / "old.lst");
    tools = many;
    auto dialog = open();
    {
        // The limit is the old file's size plus 100, smaller than the 60-tool list. The export
        // fails with the error box, and old.lst keeps its previous bytes.
        testsupport::FileSizeLimit limit(before.size() + 100);
        dialog->ExportButton()->click();
    }
    EXPECT_EQ(messages, std::vector<std::string>{"刀具列表文件不存在或损坏"});
    EXPECT_EQ(testsupport::readBytes(folder / "old.lst"), before);
}

TEST_F(ToolListDlgTest, TheCloseButtonSaysCloseInTheProgramsLanguageAndCloses)
{
    auto dialog = open();
    // The close button's text comes from the program's language, and clicking it rejects the
    // dialog.
    EXPECT_EQ(dialog->CloseButton()->text(), QStringLiteral("关闭"));
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ToolListDlgTest, EnterDoesNotCloseAndEscapeDoes)
{
    auto dialog = open();
    // Return on the list leaves the dialog open, while Escape closes it.
    QTest::keyClick(&dialog->List(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(&dialog->List(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace

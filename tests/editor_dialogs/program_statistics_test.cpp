/*
 * Checks the program statistics dialog, which fills a two-column list from a CProgramText: labels
 * in the first column, counts in the second, and blank rows between groups. Tests build the
 * program from lines, open the dialog on it and read the list back. They also check the thousands
 * formatting, the list's layout and the close button.
 */
#include "editor/dialogs/program_statistics_dialog.h"
#include "editor/model/program_text.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/report_lists.h"
#include "controls/widgets/resource_icon.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// The second column, row by row (rows 0 lines, 2 empty, 4 characters, 6 spaces, 7 longest,
// 8 shortest).
QStringList numbers(const editor::CProgramStatisticsDlg& dialog)
{
    QStringList column;
    for (int row = 0; row < dialog.List()->topLevelItemCount(); ++row) {
        column << dialog.List()->topLevelItem(row)->text(1);
    }
    return column;
}

// Builds a program by inserting all lines at its start; a failed insert fails the test.
editor::CProgramText program(std::vector<std::string_view> lines)
{
    editor::CProgramText text;
    EXPECT_EQ(text.InsertLines(0, lines), editor::TextError::None);
    return text;
}

TEST(ProgramStatisticsTest, CountsLinesAndCharacters)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        QStringList shown;
    };
    // Counts are in bytes: the last case has 6 + 0 + 2 = 8 characters, one space, a longest line
    // of 6 and a shortest of 0. A line of blanks is not counted as empty.
    const Case cases[] = {
        {"empty program", {}, {"0", "", "0", "", "0", "", "0", "0", "0"}},
        {"one line G0", {"G0"}, {"1", "", "0", "", "2", "", "0", "2", "2"}},
        {"two spaces are no empty line", {"  "}, {"1", "", "0", "", "2", "", "2", "2", "2"}},
        {"an empty line is the shortest", {"G01 X1", "", "\xB1\xB8"}, {"3", "", "1", "", "8", "", "1", "6", "0"}},
    };
    for (const Case& c : cases) {
        const editor::CProgramText text = program(c.lines);
        editor::CProgramStatisticsDlg dialog(&text);
        EXPECT_EQ(numbers(dialog), c.shown) << c.name;
    }
}

TEST(ProgramStatisticsTest, WithoutAProgramTheListIsEmpty)
{
    // With no program the dialog fills no rows at all, not even the labels.
    editor::CProgramStatisticsDlg dialog(nullptr);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
}

TEST(ProgramStatisticsTest, ThousandsAreSeparated)
{
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Digits are grouped in threes from the right, with the minus sign kept in front of the first
    // group.
    for (const Case& c : {Case{123456, "123,456"}, Case{999, "999"}, Case{1000, "1,000"}, Case{0, "0"},
                          Case{-1000, "-1,000"}, Case{-100, "-100"}, Case{1234567, "1,234,567"}}) {
        EXPECT_EQ(editor::FormatWithThousands(c.value), c.text) << c.value;
    }
    // Through the list: 1000 spaces on one line.
    const std::string spaces(1000, ' ');
    const editor::CProgramText text = program({spaces});
    editor::CProgramStatisticsDlg dialog(&text);
    EXPECT_EQ(numbers(dialog).at(6), QStringLiteral("1,000"));
}

TEST(ProgramStatisticsTest, RowsCarryTheirLabelsWithTheirSpaces)
{
    const editor::CProgramText text = program({"G0"});
    editor::CProgramStatisticsDlg dialog(&text);
    // The labels keep their leading blanks and the last one its trailing blank, so they are
    // compared exactly.
    const QStringList labels = {"程序总行数", "  其中", "     空行数", "", "总字符数", "  其中",
                                "     空格数", "     最长行字符数", "     最短行字符数 "};
    ASSERT_EQ(dialog.List()->topLevelItemCount(), labels.size());
    for (int row = 0; row < labels.size(); ++row) {
        EXPECT_EQ(dialog.List()->topLevelItem(row)->text(0), labels[row]) << row;
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("程序统计"));
}

TEST(ProgramStatisticsTest, ColumnsShareTheListTwoToOne)
{
    const editor::CProgramText text = program({"G0"});
    editor::CProgramStatisticsDlg dialog(&text);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHangBoundMs));
    const int width = dialog.List()->viewport()->width();
    // Integer division: a viewport of 301 pixels gives 200 and 100.
    EXPECT_EQ(dialog.List()->header()->sectionSize(0), 2 * width / 3);
    EXPECT_EQ(dialog.List()->header()->sectionSize(1), width / 3);
    EXPECT_TRUE(dialog.List()->isHeaderHidden());
    EXPECT_EQ(dialog.List()->font().pixelSize(), 14);
}

TEST(ProgramStatisticsTest, CloseButtonShowsItsIconAndTipAndCloses)
{
    // The icon folder is set only while the dialog is built and is then cleared, so the icon must
    // be loaded during construction and later tests start without a folder.
    controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
    editor::CProgramStatisticsDlg dialog(nullptr);
    controls::SetResourceIconFolder({});
    EXPECT_EQ(dialog.CloseButton()->text(), QStringLiteral("关闭"));
    EXPECT_EQ(dialog.CloseButton()->toolTip(), QStringLiteral("关闭"));
    // Icon 307 drawn: the button looks other than the same button without it.
    controls::CIconButton plain(QStringLiteral("关闭"), nullptr);
    plain.resize(dialog.CloseButton()->size());
    EXPECT_NE(dialog.CloseButton()->grab().toImage(), plain.grab().toImage());
    dialog.show();
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace

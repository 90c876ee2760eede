/*
 * Checks how the editor view loads a program file into its text and edits ranges of it, using a
 * host that stands in for the window and a temporary folder for the files. The fixture sets the
 * view up once in its constructor. It builds each file from raw bytes, so line endings are exact,
 * and reads the text back line by line. An interceptor captures every message box the view would
 * show. It answers Ok, so no dialog blocks a test, and keeps each text so a test can check exactly
 * what the user was told.
 */
#include "editor/view/quorel_view.h"

#include "test_editor_host.h"

#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using editor::CQuorelView;

class ViewTextTest : public ::testing::Test {
protected:
    // Each test starts from a freshly set-up view. A test that changes a host setting calls
    // OnInitialUpdate again so the change takes effect.
    ViewTextTest() { view.OnInitialUpdate(); }

    // Writes the bytes unchanged into the temporary folder and returns the path in the QString
    // form that host.pendingPath takes.
    QString file(std::string_view name, std::string_view bytes)
    {
        return QString::fromStdString(folder.write(name, bytes).string());
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        // Each line arrives without its CRLF, so the comparisons below list bare line contents.
        view.GetLines().ForEachLine([&](std::string_view line) { all.emplace_back(line); });
        return all;
    }

    testsupport::TempDir folder;
    TestEditorHost host;
    // Declared after host because the view is built from it; members are built in order, so host
    // exists first and is destroyed last.
    CQuorelView view{host};
    QStringList messages;
    // Declared last, so it is destroyed first and captures every message the view shows during the
    // test.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    }};
};

TEST_F(ViewTextTest, LoadsThePendingFileOnceAndTitlesTheDocument)
{
    // Before any load the host already carries the view's default title.
    EXPECT_EQ(host.title, "Quorel1");
    host.pendingPath = file("a.nc", "G0 X1\r\nG1 Y2\r\n");
    ASSERT_TRUE(view.LoadFile());
    EXPECT_EQ(lines(), (std::vector<std::string>{"G0 X1", "G1 Y2"}));
    EXPECT_EQ(view.PathName(), host.pendingPath);
    EXPECT_EQ(host.title, host.pendingPath);
    EXPECT_TRUE(view.Editor().HasText());

    // A view loads once: a later pending path changes nothing.
    host.pendingPath = file("b.nc", "M30\r\n");
    // LoadFile still reports success on the second call, although the new path is ignored.
    EXPECT_TRUE(view.LoadFile());
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ViewTextTest, WithoutTitlePathsTheTitleStaysEmpty)
{
    host.displayTotalPath = false;
    // The title is set at set-up time, so the set-up runs again after the setting is turned off.
    view.OnInitialUpdate();
    EXPECT_EQ(host.title, "");
    host.pendingPath = file("a.nc", "G0\r\n");
    ASSERT_TRUE(view.LoadFile());
    EXPECT_EQ(host.title, "");
}

TEST_F(ViewTextTest, AFileThatCannotBeReadIsReportedAndLeavesTheViewEmpty)
{
    struct Case {
        QString path;
        const char* message;
    };
    // One case has no path at all and the other names a file never written. Each must give exactly
    // its own message.
    for (const Case& c : {Case{QString(), "请选择文件"},
                          Case{QString::fromStdString((folder / "gone.nc").string()), "文件不存在或损坏，请重新选择"}}) {
        messages.clear();
        host.pendingPath = c.path;
        EXPECT_FALSE(view.LoadFile());
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(view.GetLineCount(), 0);
        EXPECT_TRUE(view.PathName().isEmpty());
    }
}

TEST_F(ViewTextTest, AProgramBeyondTheLimitsIsRefusedWithAMessage)
{
    // Replaces the editor with one limited to two lines, so the three-line file below exceeds it.
    view.Editor() = editor::CTextEditor({.maxLines = 2});
    host.pendingPath = file("big.nc", "A\r\nB\r\nC\r\n");
    EXPECT_FALSE(view.LoadFile());
    EXPECT_EQ(messages, QStringList{"文件太大或损坏"});
    EXPECT_EQ(view.GetLineCount(), 0);
}

TEST_F(ViewTextTest, RangeOperationsMoveTheCaretAndSelection)
{
    host.pendingPath = file("p.nc", "AB\r\nCD\r\n");
    ASSERT_TRUE(view.LoadFile());
    EXPECT_EQ(view.ExtractText(0, -1, 1, -1), "AB\r\n");

    view.InsertText(0, 0, "X\r\n");
    // Column 0 is after the first character, so "X\r\n" goes between A and B and splits the line.
    EXPECT_EQ(lines(), (std::vector<std::string>{"AX", "B", "CD"}));
    // After an insert, the caret sits at its end and the selection covers the inserted text.
    EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{1, -1}));
    EXPECT_EQ(view.Editor().SelStart(), (editor::TextPosition{0, 0}));
    EXPECT_FALSE(view.Editor().SelCollapsed());

    // The range is given end first and still removes exactly what was inserted, leaving an empty
    // selection at (0,0).
    view.DeleteRange(1, -1, 0, 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{0, 0}));
    EXPECT_EQ(view.Editor().SelEnd(), (editor::TextPosition{0, 0}));
    EXPECT_TRUE(view.Editor().SelCollapsed());

    // Positions outside the text change nothing.
    view.DeleteRange(0, -1, 5, 0);
    view.InsertText(0, 7, "Y");
    EXPECT_EQ(lines(), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace

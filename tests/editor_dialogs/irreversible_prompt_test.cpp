/*
 * Checks the prompt shown before an irreversible action: its texts, the code each way of closing
 * it leaves in GetResult, and its tick box. The tick box writes bPrompt to Editor.ini as soon as
 * it changes. The fixture's file holds one other key besides the flag, so the tests can see that
 * the write keeps the rest of the section.
 */
#include "editor/dialogs/irreversible_prompt_dialog.h"

#include "settings/editor_settings.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PromptTest : testing::Test {
    PromptTest() { folder.write("Editor.ini", "[Setting]\r\nColA=FF000000FF\r\nbPrompt=1\r\n"); }
    bool filePrompts() const { return settings::loadEditorSettings(folder.path()).promptBeforeIrreversible; }

    testsupport::TempDir folder;
    editor::CIrreversiblePromptDlg dialog{folder.path()};
};

TEST_F(PromptTest, ShowsTheQuestionAndItsChoices)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorel"));
    EXPECT_EQ(dialog.DontShowBox()->text(), QStringLiteral("不再显示此窗口"));
    EXPECT_EQ(dialog.SaveFirstButton()->text(), QStringLiteral("先保存再执行"));
    EXPECT_EQ(dialog.RunDirectlyButton()->text(), QStringLiteral("直接执行"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("取消"));
    // Before any answer, GetResult is 0 and the prompt is still to be shown.
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_TRUE(dialog.ShowFlag());
}

TEST_F(PromptTest, TheAnswers)
{
    struct Case {
        const char* name;
        std::function<void(editor::CIrreversiblePromptDlg&)> answer;
        int result;
        int dialogCode;
    };
    // Save first is the only answer that accepts the dialog; escape and the close box count as
    // running directly, and cancel has its own code 3.
    const Case cases[] = {
        {"save first", [](auto& d) { QTest::mouseClick(d.SaveFirstButton(), Qt::LeftButton); }, 1, QDialog::Accepted},
        {"run directly", [](auto& d) { QTest::mouseClick(d.RunDirectlyButton(), Qt::LeftButton); }, 2,
         QDialog::Rejected},
        {"escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2, QDialog::Rejected},
        {"close box", [](auto& d) { d.close(); }, 2, QDialog::Rejected},
        {"cancel", [](auto& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }, 3, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case, so no answer sees another's result.
        editor::CIrreversiblePromptDlg shown(folder.path());
        shown.show();
        c.answer(shown);
        EXPECT_EQ(shown.GetResult(), c.result) << c.name;
        EXPECT_EQ(shown.result(), c.dialogCode) << c.name;
        EXPECT_FALSE(shown.isVisible()) << c.name;
    }
}

TEST_F(PromptTest, TheCheckBoxWritesTheFlagAtOnceKeepingTheOtherKeys)
{
    dialog.show();
    QTest::mouseClick(dialog.DontShowBox(), Qt::LeftButton);
    EXPECT_FALSE(dialog.ShowFlag());
    EXPECT_FALSE(filePrompts());
    EXPECT_NE(folder.read("Editor.ini").find("bPrompt=0\r\n"), std::string::npos);
    EXPECT_NE(folder.read("Editor.ini").find("ColA=FF000000FF\r\n"), std::string::npos);
}

TEST_F(PromptTest, TickedClearedAndCancelledLeavesThePromptOn)
{
    dialog.show();
    // Ticking and unticking writes the flag twice, ending on 1, and Cancel neither undoes nor
    // skips that write.
    QTest::mouseClick(dialog.DontShowBox(), Qt::LeftButton);
    QTest::mouseClick(dialog.DontShowBox(), Qt::LeftButton);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(filePrompts());
    EXPECT_NE(folder.read("Editor.ini").find("bPrompt=1\r\n"), std::string::npos);
    EXPECT_EQ(dialog.GetResult(), 3);
    EXPECT_TRUE(dialog.ShowFlag());
}

}  // namespace

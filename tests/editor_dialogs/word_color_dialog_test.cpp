/*
 * Checks the word colour dialog, which edits a table of letter colours plus a line number colour
 * in place and can restore entries from the factory section of Editor.ini. Each test clicks the
 * dialog's buttons, answering any colour dialog in advance, and compares the table with the copy
 * taken before. Restore One puts back only the entry last chosen, and a second Restore One in a
 * row does nothing. Restore All reads every key from the factory section.
 */
#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/letter_color_combo.h"
#include "editor/dialogs/word_color_dialog.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"
#include "settings/editor_settings.h"
#include "settings/settings_file.h"
#include "support/modal_answer.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QColorDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::size_t kN = 13;
const QColor kChosen(1, 2, 3);

// The dialog on a table of one grey, with the factory Editor.ini in its folder.
struct WordColorTest : testing::Test {
    WordColorTest()
    {
        folder.write("Editor.ini", testsupport::readBytes(testsupport::sourceFolder() / "Config/Editor.ini"));
        // The factory values the dialog should restore, read from the same file with
        // SettingsSource::Factory.
        factory = settings::loadEditorSettings(folder.path(), settings::SettingsSource::Factory);
        // Every entry starts as the same grey, and before keeps a copy to compare with after each
        // click.
        table.fill(settings::Colour::rgb(50, 60, 70));
        before = table;
    }
    void chooseNextColour(const QColor& colour)
    {
        testsupport::answerNextModal<QColorDialog>([colour](QColorDialog& d) {
            d.setCurrentColor(colour);
            d.accept();
        });
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    testsupport::TempDir folder;
    settings::EditorSettings factory;
    editor::WordColours table;
    editor::WordColours before;
    // Declared after table and folder, so both exist when the dialog is built; the dialog writes
    // its changes straight into table.
    editor::CWordColorDlg dialog{table, folder.path()};
};

TEST_F(WordColorTest, OpensOnTheFirstLetterAndTheLineNumberColour)
{
    table[0] = settings::Colour::rgb(9, 9, 9);
    // Icons are looked up while the folder is set; the folder is cleared again right after, so
    // other tests run without it.
    controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
    editor::CWordColorDlg opened(table, folder.path());
    controls::SetResourceIconFolder({});
    EXPECT_EQ(opened.windowTitle(), QStringLiteral("字颜色"));
    EXPECT_EQ(opened.LetterCombo()->currentIndex(), 0);
    EXPECT_EQ(opened.LetterSwatch()->Color(), QColor(9, 9, 9));
    EXPECT_EQ(opened.LineNumberSwatch()->Color(), QColor(50, 60, 70));
    EXPECT_FALSE(opened.LetterColorButton()->icon().isNull());
    EXPECT_FALSE(opened.LineNumberColorButton()->icon().isNull());
}

TEST_F(WordColorTest, RestoreOneFirstChangesNothing)
{
    dialog.show();
    click(dialog.RestoreOneButton());
    EXPECT_EQ(table, before);
}

TEST_F(WordColorTest, RestoreOneAfterALetterColourRestoresOnlyThatLetter)
{
    dialog.show();
    // The letter is chosen before the colour, so the choice and its restore apply to that entry
    // alone.
    dialog.LetterCombo()->setCurrentIndex(static_cast<int>(kN));
    chooseNextColour(kChosen);
    click(dialog.LetterColorButton());
    EXPECT_EQ(table[kN], editor::toColour(kChosen));
    EXPECT_EQ(dialog.LetterSwatch()->Color(), kChosen);

    click(dialog.RestoreOneButton());
    EXPECT_EQ(table[kN], factory.letterColours[kN]);
    EXPECT_EQ(dialog.LetterSwatch()->Color(), editor::toQColor(factory.letterColours[kN]));
    EXPECT_EQ(table[editor::kLineNumberWordColour], before[editor::kLineNumberWordColour]);
    // Putting back the one restored entry must give the starting table, which proves no other
    // entry moved.
    editor::WordColours others = table;
    others[kN] = before[kN];
    EXPECT_EQ(others, before);

    // The restore button is now the last used: a second click restores nothing.
    table[kN] = settings::Colour::rgb(4, 4, 4);
    click(dialog.RestoreOneButton());
    EXPECT_EQ(table[kN], settings::Colour::rgb(4, 4, 4));
}

TEST_F(WordColorTest, RestoreOneAfterTheLineNumberColourRestoresOnlyIt)
{
    dialog.show();
    chooseNextColour(kChosen);
    click(dialog.LineNumberColorButton());
    EXPECT_EQ(table[editor::kLineNumberWordColour], editor::toColour(kChosen));
    EXPECT_EQ(dialog.LineNumberSwatch()->Color(), kChosen);

    click(dialog.RestoreOneButton());
    EXPECT_EQ(table[editor::kLineNumberWordColour], factory.lineNumberColour);
    editor::WordColours letters = table;
    letters[editor::kLineNumberWordColour] = before[editor::kLineNumberWordColour];
    EXPECT_EQ(letters, before);
}

TEST_F(WordColorTest, RestoreAllReadsEveryColourFromTheFactorySection)
{
    // The factory section's keys, not the current ones: make Setting differ.
    settings::updateSettingsFile(folder / "Editor.ini", [](platform::IniFile& ini) {
        ini.writeString("Setting", "ColN", "0102030006");
    });
    dialog.show();
    click(dialog.RestoreAllButton());
    for (std::size_t i = 0; i < settings::kLetterColourCount; ++i) {
        EXPECT_EQ(table[i], factory.letterColours[i]) << i;
    }
    EXPECT_EQ(table[editor::kLineNumberWordColour], factory.lineNumberColour);
    EXPECT_EQ(dialog.LineNumberSwatch()->Color(), editor::toQColor(factory.lineNumberColour));
}

TEST_F(WordColorTest, AKeyMissingFromTheFactorySectionKeepsItsEntry)
{
    // The factory section here holds only ColA, so only entry 0 changes; every other entry, the
    // line number colour included, stays as it was.
    folder.write("Editor.ini", "[Default]\r\nColA=FF000000FF\r\n");
    dialog.show();
    click(dialog.RestoreAllButton());
    EXPECT_EQ(table[0], settings::Colour::rgb(255, 0, 0));
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_EQ(table[i], before[i]) << i;
    }
}

TEST_F(WordColorTest, ACancelledColourDialogChangesNothing)
{
    dialog.show();
    // A rejected colour dialog must leave the table untouched.
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& d) { d.reject(); });
    click(dialog.LetterColorButton());
    EXPECT_EQ(table, before);
}

TEST_F(WordColorTest, OkAndCancelEndTheDialog)
{
    struct Case {
        const char* name;
        QPushButton* (editor::CWordColorDlg::*button)() const;
        int result;
    };
    // Each case names the button's expected text, the accessor that reaches it and the dialog
    // result it must end with.
    for (const Case& c : {Case{"确定", &editor::CWordColorDlg::OkButton, QDialog::Accepted},
                          Case{"取消", &editor::CWordColorDlg::CancelButton, QDialog::Rejected}}) {
        editor::CWordColorDlg shown(table, folder.path());
        shown.show();
        EXPECT_EQ((shown.*c.button)()->text(), QString::fromUtf8(c.name));
        click((shown.*c.button)());
        EXPECT_EQ(shown.result(), c.result) << c.name;
        EXPECT_FALSE(shown.isVisible()) << c.name;
    }
}

}  // namespace

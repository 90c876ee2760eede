/*
 * Drives the editor settings sheet as a user would, against a copy of the factory Editor.ini in a
 * temporary folder, and checks both the widgets and the bytes written back. Each test opens the
 * sheet through the fixture, changes its pages, then presses OK or Cancel. It then reads the file
 * either as raw text or through loadEditorSettings. An interceptor catches message boxes, records
 * their text and answers OK, and font dialogs are answered in advance, so no test waits on a modal
 * window.
 */
#include "editor/dialogs/editor_appearance_page.h"
#include "editor/dialogs/editor_save_page.h"
#include "editor/dialogs/editor_settings_sheet.h"
#include "editor/dialogs/letter_color_combo.h"
#include "editor/print/editor_print_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/number_edits.h"
#include "platform/ui/message_box.h"
#include "settings/editor_settings.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The colour the tests expect on a swatch whose row is not in use.
const QColor kUnused(212, 208, 200);

std::string factoryFile()
{
    return testsupport::readBytes(testsupport::sourceFolder() / "Config/Editor.ini");
}

// Replaces only the first occurrence; a missing occurrence fails the test and returns the text
// unchanged, so later comparisons still run.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct SheetTest : testing::Test {
    // Every test gets a new fixture that starts from the factory bytes, so tests never see each
    // other's changes.
    SheetTest() { folder.write("Editor.ini", factoryFile()); }
    std::string file() const { return folder.read("Editor.ini"); }
    settings::EditorSettings stored() const { return settings::loadEditorSettings(folder.path()); }
    void ok() { QTest::mouseClick(sheet->OkButton(), Qt::LeftButton); }
    // Registers the answer for the next QFontDialog, so it must be called before the action that
    // opens it; the dialog's current font keeps everything but its point size.
    void chooseFont(int pointSize)
    {
        testsupport::answerNextModal<QFontDialog>([pointSize](QFontDialog& d) {
            QFont font = d.currentFont();
            font.setPointSize(pointSize);
            d.setCurrentFont(font);
            d.accept();
        });
    }
    void open()
    {
        // Each call builds a new sheet that reads the file as it stands and replaces any earlier
        // sheet; the callback counts page setups.
        sheet = std::make_unique<editor::CEditorSettingsSheet>(folder.path(), [this] { ++pageSetups; });
        sheet->show();
    }

    testsupport::TempDir folder;
    std::unique_ptr<editor::CEditorSettingsSheet> sheet;
    int pageSetups = 0;
    QStringList messages;
    // Answering OK keeps a message box from blocking, while its text is kept for the checks.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    }};
};

TEST_F(SheetTest, OkOnTheFactoryFileWritesItBackWithAnEmptyIntervalWhileAutosaveIsOff)
{
    // While autosave is off the interval box is shown empty, so OK writes the key with an empty
    // value; every other byte of the factory file comes back unchanged.
    const std::string before = file();
    open();
    EXPECT_EQ(sheet->SavePage()->IntervalEdit()->text(), QString());
    ok();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(file(), replaced(before, "IntervalTimeForSaving=30\r\n", "IntervalTimeForSaving=\r\n"));
}

TEST_F(SheetTest, AFreshFileTakesTheKeysInTheSheetsOrder)
{
    open();
    // The file is removed after the sheet has read it, so OK must write every key from scratch;
    // each key is searched for after the previous one, which fixes their order.
    std::filesystem::remove(folder / "Editor.ini");
    ok();
    const std::string text = file();
    const char* order[] = {"[Setting]\r\nColA=", "ColSlash=", "SingleColorInProcedure=", "ColSingleColorInPro=",
                           "ColLineNumGRD=", "LOGFONT=", "LINEFONT=", "bPrompt=", "AutoSave=0",
                           "IntervalTimeForSaving=\r\n", "PromptToSave=", "[Print_Setting]\r\nPrintingItemOnHeader=",
                           "PosOfPrintOnFooter=", "strHeader=", "strFooter=", "bPrintHeader=", "bPrintFooter="};
    std::size_t at = 0;
    for (const char* key : order) {
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    EXPECT_NE(text.find("ColPercentSign=FF000000FF\r\n"), std::string::npos);
    EXPECT_EQ(text.find("PAGESETUP"), std::string::npos);
    EXPECT_EQ(text.find("PAPERSIZE"), std::string::npos);
    // LOGFONT= is 8 characters long, so font points at the first byte of the value; the value must
    // run 122 characters up to its line break.
    const std::size_t font = text.find("LOGFONT=") + 8;
    EXPECT_EQ(text.find("\r\n", font) - font, 122u);
}

TEST_F(SheetTest, AutosaveRefusesAZeroOrEmptyInterval)
{
    const std::string before = file();
    open();
    QTest::mouseClick(sheet->SavePage()->AutoSaveBox(), Qt::LeftButton);
    ASSERT_TRUE(sheet->SavePage()->IntervalEdit()->isEnabled());
    // Each of these intervals, even the zero written with two digits, must raise the message and
    // keep the sheet open without touching the file.
    for (const char* interval : {"", "0", "00"}) {
        messages.clear();
        sheet->SavePage()->IntervalEdit()->setText(QString::fromLatin1(interval));
        ok();
        EXPECT_EQ(messages, QStringList{QStringLiteral("自动保存时间间隔不能为0，请重新输入")}) << interval;
        EXPECT_TRUE(sheet->isVisible()) << interval;
        EXPECT_EQ(file(), before) << interval;
    }
    // A leading zero is accepted: the number stored is 15, while the key keeps the text as typed.
    sheet->SavePage()->IntervalEdit()->setText(QStringLiteral("015"));
    ok();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(stored().autoSave);
    EXPECT_EQ(stored().autoSaveIntervalMinutes, 15);
    EXPECT_NE(file().find("IntervalTimeForSaving=015\r\n"), std::string::npos);
}

TEST_F(SheetTest, TheSavePageEnablesItsIntervalWithAutosave)
{
    open();
    editor::CEditorSavePage& page = *sheet->SavePage();
    EXPECT_FALSE(page.IntervalEdit()->isEnabled());
    EXPECT_FALSE(page.PromptBox()->isEnabled());
    QTest::mouseClick(page.AutoSaveBox(), Qt::LeftButton);
    EXPECT_TRUE(page.IntervalEdit()->isEnabled());
    EXPECT_TRUE(page.PromptBox()->isEnabled());
    page.IntervalEdit()->setText(QStringLiteral("7"));
    // Turning autosave off again keeps the interval typed in the box.
    QTest::mouseClick(page.AutoSaveBox(), Qt::LeftButton);
    EXPECT_EQ(page.IntervalEdit()->text(), QStringLiteral("7"));
}

TEST_F(SheetTest, FontsAreStoredInOrderAndUpright)
{
    // Factory: program 16 pixels, line numbers 14.
    open();
    chooseFont(6);  // 8 pixels
    sheet->AppearancePage()->OnProgramFont();
    ok();
    // The program font was made smaller than the factory line number font, yet the two stored
    // heights must come out equal.
    EXPECT_EQ(stored().textFont.height, stored().lineNumberFont.height);
    EXPECT_EQ(stored().textFont.italic, 0);

    // A second sheet reads the file written by the first OK; after a large line number font is
    // chosen, the two stored heights must again be equal.
    open();
    chooseFont(36);  // 48 pixels
    sheet->AppearancePage()->OnLineNumberFont();
    ok();
    EXPECT_EQ(stored().lineNumberFont.height, stored().textFont.height);
}

TEST_F(SheetTest, SingleColourSwapsTheColourRows)
{
    open();
    editor::CEditorAppearancePage& page = *sheet->AppearancePage();
    // Item 3 is picked while the letter colours are in use, so the letter swatch shows its colour
    // and the single colour row is idle.
    page.LetterCombo()->setCurrentIndex(3);
    const QColor letter = page.LetterSwatch()->Color();
    EXPECT_NE(letter, kUnused);
    EXPECT_EQ(page.SingleSwatch()->Color(), kUnused);
    EXPECT_FALSE(page.SingleButton()->isEnabled());

    // Ticking single colour hands the colour rows over: the combo drops colour mode but keeps item
    // 3, and the letter swatch falls back to the unused colour.
    QTest::mouseClick(page.SingleColourBox(), Qt::LeftButton);
    EXPECT_FALSE(page.LetterCombo()->isEnabled());
    EXPECT_FALSE(page.LetterCombo()->ColorMode());
    EXPECT_EQ(page.LetterCombo()->currentIndex(), 3);
    EXPECT_EQ(page.LetterSwatch()->Color(), kUnused);
    EXPECT_FALSE(page.LetterButton()->isEnabled());
    EXPECT_TRUE(page.SingleSwatch()->isEnabled());
    EXPECT_TRUE(page.SingleButton()->isEnabled());

    // Unticking gives back the letter's own colour, not a default.
    QTest::mouseClick(page.SingleColourBox(), Qt::LeftButton);
    EXPECT_TRUE(page.LetterCombo()->isEnabled());
    EXPECT_TRUE(page.LetterCombo()->ColorMode());
    EXPECT_EQ(page.LetterSwatch()->Color(), letter);
    EXPECT_EQ(page.SingleSwatch()->Color(), kUnused);
}

TEST_F(SheetTest, RestoreDefaultsThenCancelLeavesTheFile)
{
    // Two keys differ from the factory values, so any restore that reached the file would show.
    const std::string changed = replaced(replaced(factoryFile(), "bHScroll=1", "bHScroll=0"), "ColA=8000000080",
                                         "ColA=0102030006");
    folder.write("Editor.ini", changed);
    open();
    // Cancel after Restore must discard the restored values and leave the file byte for byte as
    // written.
    QTest::mouseClick(sheet->AppearancePage()->RestoreButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(file(), changed);
    // Restore, then OK: the factory values go into Setting.
    open();
    QTest::mouseClick(sheet->AppearancePage()->RestoreButton(), Qt::LeftButton);
    ok();
    EXPECT_TRUE(stored().horizontalScrollBar);
    EXPECT_EQ(stored().letterColours[0], settings::Colour::rgb(128, 0, 0));
}

TEST_F(SheetTest, OneTabShowsItsPageInThePageArea)
{
    open();
    // Geometry is read only once the window is exposed, when the tab control has its final size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get(), testsupport::kHangBoundMs));
    const QRect client = sheet->Tabs()->rect();
    const QRect area = sheet->PageArea();
    EXPECT_EQ(area.left(), client.left() + 2);
    EXPECT_EQ(area.right(), client.right() - 4);
    EXPECT_EQ(area.bottom(), client.bottom() - 4);
    EXPECT_EQ(area.top(), sheet->Tabs()->TabRect(0).bottom() + 5);
    EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("外观"));
    EXPECT_EQ(sheet->Tabs()->tabText(1), QStringLiteral("程序保存"));
    EXPECT_EQ(sheet->Tabs()->tabText(2), QStringLiteral("程序打印"));
    // Each tab, once current, shows its own page and hides the others, and all pages share the
    // same area.
    for (int tab = 0; tab < sheet->Tabs()->count(); ++tab) {
        sheet->Tabs()->setCurrentIndex(tab);
        for (int page = 0; page < sheet->Tabs()->count(); ++page) {
            EXPECT_EQ(sheet->Page(page)->isVisible(), page == tab) << tab << " " << page;
            EXPECT_EQ(sheet->Page(page)->geometry(), area);
        }
    }
}

TEST_F(SheetTest, ThePrintTabsChoicesAreWrittenAsShown)
{
    open();
    editor::print::CEditorPrintPage& page = *sheet->PrintPage();
    sheet->Tabs()->setCurrentIndex(2);
    // The header part is ticked only if it is not yet ticked, because clicking a ticked box would
    // untick it.
    if (!page.PartCheck(0)->isChecked()) {
        page.PartCheck(0)->click();
    }
    // The item chosen as a user does: the combo's activation.
    page.ItemCombo(0)->setCurrentIndex(4);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand; the same
    // holds for textEdited, which setText does not emit.
    emit page.ItemCombo(0)->activated(4);
    page.TextEdit(0)->setText(QStringLiteral(" O1000 "));
    emit page.TextEdit(0)->textEdited(page.TextEdit(0)->text());
    // Position button 2 of the header row, expected back as headerPosition 2.
    page.PositionButton(0, 2)->click();
    ok();
    const settings::EditorSettings s = stored();
    EXPECT_TRUE(s.printHeader);
    EXPECT_EQ(s.headerItem, 4);
    EXPECT_EQ(s.headerPosition, 2);
    // Written as typed and read back so: the quotes round a value with blanks at its ends
    // keep them from the profile read, which drops the blanks round a value.
    EXPECT_EQ(s.headerText, " O1000 ");
    EXPECT_NE(file().find("strHeader=\" O1000 \"\r\n"), std::string::npos);
}

}  // namespace

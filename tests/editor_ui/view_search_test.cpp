/*
 * Exercises the find and replace dialogs of the editor view by opening them through OnEditFind and
 * OnEditReplace, typing into their combo boxes and clicking their buttons. It then checks the
 * resulting selection, lines, saved bytes, undo state and the intercepted message texts.
 * ViewSearchTest reaches each control by object name, so these tests depend on the dialogs' widget
 * names. A match's selStart is the column before its first byte (-1 at a line start), and its
 * selEnd is the column of its last byte.
 */
#include "editor/dialogs/find_dialog.h"
#include "editor/dialogs/replace_dialog.h"

#include "view_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using editor::TextPosition;

// The message a search gives when it ends or passes its start; the tests compare the recorded
// message texts with it.
const QString kComplete = QStringLiteral("已经完成程序的搜索");

// The editor view with its find and replace dialogs, driven by clicks and keys.
class ViewSearchTest : public ViewFixture {
protected:
    QDialog& findDialog() { return *view.FindDialog(); }
    QDialog& replaceDialog() { return *view.ReplaceDialog(); }
    template <class Widget>
    Widget& control(QDialog& dialog, const char* name)
    {
        // Looks up the control by object name among all of the dialog's descendants.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    void typeInto(QDialog& dialog, const char* combo, const QString& text)
    {
        // The combo's line edit is cleared first, so an earlier search text does not prefix the
        // new one.
        QLineEdit* edit = control<QComboBox>(dialog, combo).lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // QAbstractButton covers push buttons, check boxes and radio buttons, so one helper clicks any
    // of them.
    void click(QDialog& dialog, const char* name) { QTest::mouseClick(&control<QAbstractButton>(dialog, name), Qt::LeftButton); }
    // Opens the find dialog at the caret with a search text.
    void find(const QString& text)
    {
        view.OnEditFind();
        typeInto(findDialog(), "searchText", text);
    }
    // The replace dialog has its own search combo, apart from the find dialog's, so both of its
    // texts are typed here.
    void replaceWith(const QString& text, const QString& replacement)
    {
        view.OnEditReplace();
        typeInto(replaceDialog(), "searchText", text);
        typeInto(replaceDialog(), "replaceText", replacement);
    }
    TextPosition selStart() const { return view.Editor().SelStart(); }
    TextPosition selEnd() const { return view.Editor().SelEnd(); }
};

// Twenty lines "L0" .. "L19"; lines 2 and 15 also hold "G01".
std::string twentyLines()
{
    std::string bytes;
    for (int i = 0; i < 20; ++i) {
        // Line i is "L" followed by i. For i = 15 it is "L15 G01", whose G is byte 4 and is found
        // as selStart {15, 3}.
        bytes += "L" + std::to_string(i) + (i == 2 || i == 15 ? " G01" : "") + "\r\n";
    }
    return bytes;
}

TEST_F(ViewSearchTest, DialogsOpenWithMatchCaseTickedSearchAllNotAndDirectionDown)
{
    open("G0\r\n");
    view.OnEditFind();
    view.OnEditReplace();
    // Both dialogs are modeless tool windows, and Find Next stays disabled until there is search
    // text.
    for (QDialog* dialog : {&findDialog(), &replaceDialog()}) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(control<QCheckBox>(*dialog, "matchCase").isChecked());
        EXPECT_FALSE(control<QCheckBox>(*dialog, "searchAll").isChecked());
        EXPECT_TRUE(control<QRadioButton>(*dialog, "down").isChecked());
        EXPECT_FALSE(control<QPushButton>(*dialog, "findNext").isEnabled());
        EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
        EXPECT_FALSE(dialog->isModal());
    }
    typeInto(replaceDialog(), "searchText", "G");
    EXPECT_TRUE(control<QPushButton>(replaceDialog(), "replaceAll").isEnabled());
}

TEST_F(ViewSearchTest, EscCancelAndTheCloseBoxHideEitherDialog)
{
    open("G0\r\n");
    const std::function<QDialog&()> openers[] = {
        [this]() -> QDialog& {
            view.OnEditFind();
            return findDialog();
        },
        [this]() -> QDialog& {
            view.OnEditReplace();
            return replaceDialog();
        },
    };
    // Each dialog is hidden in three ways in turn and reopened before each, and the same dialog
    // object comes back every time.
    for (const auto& show : openers) {
        QDialog& dialog = show();
        ASSERT_TRUE(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        show();
        click(dialog, "cancel");
        EXPECT_FALSE(dialog.isVisible());
        show();
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ViewSearchTest, EnterDoesNothingInFindAndFindsNextInReplace)
{
    open("G0 X1\r\n");
    find("X");
    // Return in the find dialog neither searches nor closes it, so no selection end is set.
    QTest::keyClick(control<QComboBox>(findDialog(), "searchText").lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selEnd().line, -1);
    EXPECT_TRUE(findDialog().isVisible());
    replaceWith("X", "Y");
    // Return in the replace dialog finds the X at byte 3 but replaces nothing.
    QTest::keyClick(control<QComboBox>(replaceDialog(), "searchText").lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selStart(), (TextPosition{0, 2}));
    EXPECT_EQ(selEnd(), (TextPosition{0, 3}));
    EXPECT_EQ(lines(), Lines{"G0 X1"});
}

TEST_F(ViewSearchTest, WithoutMatchCaseLowerCaseFindsUpperCase)
{
    open("N1 G01 X1\r\n");
    find("g01");
    // Match case starts ticked, so this click clears it.
    click(findDialog(), "matchCase");
    click(findDialog(), "findNext");
    // "G01" is bytes 3 to 5, so selStart is column 2 and selEnd is column 5.
    EXPECT_EQ(selStart(), (TextPosition{0, 2}));
    EXPECT_EQ(selEnd(), (TextPosition{0, 5}));
}

TEST_F(ViewSearchTest, UpFromALineStartContinuesOnTheLineBeforeFromItsLastByte)
{
    open("X1 X2\r\nG0\r\n");
    clickAt(1, -1);
    find("X");
    click(findDialog(), "up");
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{0, 2}));
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{0, -1}));
}

TEST_F(ViewSearchTest, SearchAllWrapsAndSaysOnceWhenItPassesItsStart)
{
    open(twentyLines());
    clickAt(10, -1);
    find("G01");
    click(findDialog(), "searchAll");
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{15, 3}));
    click(findDialog(), "findNext");
    // With Search all ticked, the search wraps from the end to the top without a message.
    EXPECT_EQ(selStart(), (TextPosition{2, 2}));
    EXPECT_TRUE(messages.isEmpty());
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{15, 3}));
    EXPECT_EQ(messages, QStringList{kComplete});
}

TEST_F(ViewSearchTest, AtTheEndWithoutSearchAllTheCaretGoesToTheLastLine)
{
    open("G01 X1\r\nG0\r\nM30\r\n");
    find("G01");
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{0, -1}));
    // Below it there is no further match: the message appears, the caret goes to the start of the
    // last line, and nothing stays selected.
    click(findDialog(), "findNext");
    EXPECT_EQ(messages, QStringList{kComplete});
    EXPECT_EQ(view.Editor().Caret(), (TextPosition{2, -1}));
    EXPECT_EQ(selEnd().line, -1);
}

TEST_F(ViewSearchTest, ASearchTextLongerThanEveryLineFindsNothing)
{
    open(twentyLines());
    clickAt(5, -1);
    // The search text is 19 bytes against at most 7 per line ("L15 G01"), so even Search all ends
    // with the message and leaves the caret where it was.
    find("G01 G01 G01 G01 G01");
    click(findDialog(), "searchAll");
    click(findDialog(), "findNext");
    EXPECT_EQ(messages, QStringList{kComplete});
    EXPECT_EQ(selStart(), (TextPosition{5, -1}));
    EXPECT_EQ(selEnd().line, -1);
}

TEST_F(ViewSearchTest, AClickStartsTheNextSearchThere)
{
    open("X1 X2 X3\r\n");
    find("X");
    click(findDialog(), "findNext");
    // The two Find Nexts select the X at byte 0 and then the one at byte 3.
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{0, 2}));
    // A click at the line start moves the search back there, so the first X is found again.
    clickAt(0, -1);
    click(findDialog(), "findNext");
    EXPECT_EQ(selStart(), (TextPosition{0, -1}));
}

TEST_F(ViewSearchTest, HistoriesGrowOnFindNext)
{
    open("X1 Y2\r\n");
    find("X");
    click(findDialog(), "findNext");
    typeInto(findDialog(), "searchText", "Y");
    click(findDialog(), "findNext");
    // Two different search texts give two history entries in the find combo, while the replace
    // dialog's combos keep one entry each.
    EXPECT_EQ(control<QComboBox>(findDialog(), "searchText").count(), 2);
    replaceWith("Y", "Z");
    click(replaceDialog(), "findNext");
    EXPECT_EQ(control<QComboBox>(replaceDialog(), "searchText").count(), 1);
    EXPECT_EQ(control<QComboBox>(replaceDialog(), "replaceText").count(), 1);
}

TEST_F(ViewSearchTest, AnEmptyReplacementDoesNothing)
{
    open("X1 X2\r\n");
    // Replace and Replace All ignore an empty replacement: no text changes, no count message, and
    // no undo step.
    replaceWith("X", "");
    click(replaceDialog(), "findNext");
    const TextPosition start = selStart();
    click(replaceDialog(), "replace");
    click(replaceDialog(), "replaceAll");
    EXPECT_EQ(lines(), Lines{"X1 X2"});
    EXPECT_EQ(selStart(), start);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(view.CanEditUndo());
}

TEST_F(ViewSearchTest, ReplaceAfterTheCaretMovedOffTheMatchOnlyFinds)
{
    open("X1 X2 X3\r\n");
    replaceWith("X", "Y");
    click(replaceDialog(), "findNext");
    // The first X, at byte 0, is selected.
    EXPECT_EQ(selStart(), (TextPosition{0, -1}));
    // The click moves the caret off the selected match.
    clickAt(0, 4);
    // Off the match, Replace only searches: it selects the X at byte 3 and leaves the text alone.
    click(replaceDialog(), "replace");
    EXPECT_EQ(lines(), Lines{"X1 X2 X3"});
    EXPECT_EQ(selStart(), (TextPosition{0, 2}));
    // Now on the match: it is replaced and the next one found.
    click(replaceDialog(), "replace");
    EXPECT_EQ(lines(), Lines{"X1 Y2 X3"});
    EXPECT_EQ(selStart(), (TextPosition{0, 5}));
}

TEST_F(ViewSearchTest, CaseBlindReplaceKeepsTheTextAroundAndUndoesByteForByte)
{
    const std::string program = "g01 x1 X2\r\nm30\r\n";
    open(program);
    replaceWith("x", "Y");
    // With Match case cleared, "x" matches both x and X. Each Replace swaps the selected match and
    // selects the next one.
    click(replaceDialog(), "matchCase");
    click(replaceDialog(), "findNext");
    click(replaceDialog(), "replace");
    click(replaceDialog(), "replace");
    EXPECT_EQ(lines(), (Lines{"g01 Y1 Y2", "m30"}));
    // The two Replaces were two undo steps, so two undos restore every byte.
    view.OnEditUndo();
    view.OnEditUndo();
    EXPECT_EQ(saved(), program);
    view.OnEditRedo();
    view.OnEditRedo();
    EXPECT_EQ(saved(), "g01 Y1 Y2\r\nm30\r\n");
}

TEST_F(ViewSearchTest, ReplaceAllReportsTheCountAndUndoesAndRedoes)
{
    const std::string program = "X1X2\r\n(X)X\r\nXX\r\n";
    open(program);
    replaceWith("X", "Y");
    // Six X's, two on each line including the one inside the parentheses, are replaced as one undo
    // step, and the message carries the count.
    click(replaceDialog(), "replaceAll");
    EXPECT_EQ(messages, QStringList{QStringLiteral("已经完成程序的搜索并进行6处替换。")});
    EXPECT_EQ(saved(), "Y1Y2\r\n(Y)Y\r\nYY\r\n");
    view.OnEditUndo();
    EXPECT_EQ(saved(), program);
    view.OnEditRedo();
    EXPECT_EQ(saved(), "Y1Y2\r\n(Y)Y\r\nYY\r\n");
}

TEST_F(ViewSearchTest, ReplaceAllWithAnEmptySearchDoesNothingAndSaysNothing)
{
    open("X1\r\n");
    view.OnEditReplace();
    // Only the replacement text is typed; the search text stays empty.
    typeInto(replaceDialog(), "replaceText", "Y");
    click(replaceDialog(), "replaceAll");
    EXPECT_EQ(lines(), Lines{"X1"});
    EXPECT_TRUE(messages.isEmpty());
}

// 圓 is 88 41: its second byte is an "A".
TEST_F(ViewSearchTest, ReplaceAllLeavesADoubleByteCharacterWhoseSecondByteMatches)
{
    // The pair after "(" is matched as one double-byte character, so its second byte does not
    // count as an A. Only the lone A after ") " is replaced, a count of 1.
    open("(\x88\x41\xBB\xA1) A\r\n");
    replaceWith("A", "B");
    click(replaceDialog(), "replaceAll");
    EXPECT_EQ(saved(), "(\x88\x41\xBB\xA1) B\r\n");
    EXPECT_EQ(messages, QStringList{QStringLiteral("已经完成程序的搜索并进行1处替换。")});
}

}  // namespace

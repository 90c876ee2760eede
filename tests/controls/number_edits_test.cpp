// The filtering edits: each typed case through the key route, each paste case through
// Ctrl+V, Shift+Insert and the context menu's paste.

#include "controls/widgets/number_edits.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using controls::NumberKind;

// Drives the filtering edits with real Qt events and compares the text they end up with. Each
// typed case sets a start text and a caret or selection, sends one key, and checks the text and,
// when asked, the caret. Each paste case fills the system clipboard and pastes by Ctrl+V,
// Shift+Insert and the context menu in turn. Later tests send an input-method commit, a drag and
// drop, a wrong key to the tip edit, editing keys and a mouse sweep to the lockable edit, and a
// click to the display-only edit. makeEdit builds a new edit of the asked kind for every case, so
// no text or caret carries over, and gives nullptr for a kind outside the three.
std::unique_ptr<QLineEdit> makeEdit(NumberKind kind)
{
    switch (kind) {
    case NumberKind::Signed: return std::make_unique<controls::CSignedNumberEdit>();
    case NumberKind::Unsigned: return std::make_unique<controls::CUnsignedNumberEdit>();
    case NumberKind::Integer: return std::make_unique<controls::CIntegerEdit>();
    }
    return nullptr;
}

// One typed-key case. selFrom and selLength double as a caret position when selFrom is -1: {-1, 1}
// puts the caret after the first character with nothing selected, while {1, 1} selects the second
// character so the key types over it.
struct TypedCase {
    const char* name;
    NumberKind kind;
    const char* start;
    int selFrom;  // -1: caret at selLength instead
    int selLength;
    char typed;
    const char* expected;
    int caret;  // -1: not checked
};

TEST(NumberEditsTest, TypedCharactersFollowTheRules)
{
    // The expected texts pin the rules. A minus is taken only at position 0 and not before a '+'.
    // A typed point is checked against the text with the selection already taken out: "1.5" fully
    // selected takes a '.', but in "12.5" with the '2' selected the '2' goes and the point is
    // refused, leaving "1.5". A second zero after a lone zero is refused, while "05" is allowed.
    // The unsigned edit refuses '-' and takes '+', and the integer edit refuses '.'.
    const std::vector<TypedCase> cases{
        {"minus before digits", NumberKind::Signed, "12", -1, 0, '-', "-12", -1},
        {"minus after a digit", NumberKind::Signed, "12", -1, 1, '-', "12", 1},
        {"minus before a plus", NumberKind::Signed, "+5", -1, 0, '-', "+5", 0},
        {"point over everything", NumberKind::Signed, "1.5", 0, 3, '.', ".", -1},
        {"second point over a digit", NumberKind::Signed, "12.5", 1, 1, '.', "1.5", 1},
        {"zero after lone zero", NumberKind::Signed, "0", -1, 1, '0', "0", -1},
        {"five after lone zero", NumberKind::Signed, "0", -1, 1, '5', "05", -1},
        {"letter dropped", NumberKind::Signed, "1", -1, 1, 'a', "1", -1},
        {"unsigned drops minus", NumberKind::Unsigned, "1", -1, 0, '-', "1", -1},
        {"unsigned takes plus", NumberKind::Unsigned, "1", -1, 0, '+', "+1", -1},
        {"integer drops point", NumberKind::Integer, "1", -1, 1, '.', "1", -1},
        {"integer zero rule", NumberKind::Integer, "0", -1, 1, '0', "0", -1},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = makeEdit(c.kind);
        edit->setText(QString::fromLatin1(c.start));
        // setSelection leaves the caret at the end of the selection, so the key replaces the
        // selected text instead of inserting at a caret.
        if (c.selFrom >= 0) {
            edit->setSelection(c.selFrom, c.selLength);
        } else {
            edit->setCursorPosition(c.selLength);
        }
        // keyClick sends a press and a release, so the character reaches the edit by the key
        // route.
        QTest::keyClick(edit.get(), c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.expected);
        if (c.caret >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.caret);
        }
    }
}

// Pastes the clipboard into the edit by one route.
using PasteRoute = std::function<void(QLineEdit&)>;

// Opens the edit's own context menu with a synthetic mouse context-menu event. The menu is handled
// from a zero-delay timer queued before the event is sent. When the timer runs, it requires the
// active popup to be a QMenu, triggers every action whose text starts with the translated
// "&Paste", expects exactly one such action, and closes the menu.
void pasteByContextMenu(QLineEdit& edit)
{
    QTimer::singleShot(0, [] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        int triggered = 0;
        for (QAction* action : menu->actions()) {
            // startsWith, not equality, because the standard entry's text can carry a tab and the
            // shortcut after the label.
            if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) {
                action->trigger();
                ++triggered;
            }
        }
        EXPECT_EQ(triggered, 1);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
}

// One paste case: the edit kind, its text before the paste, what the clipboard holds, and the text
// expected afterwards.
struct PasteCase {
    const char* name;
    NumberKind kind;
    const char* start;
    const char* clipboard;  // nullptr: a picture only
    const char* expected;
};

TEST(NumberEditsTest, PastesAreTakenOnlyWhenTheWholeTextIsANumberHead)
{
    // A paste is taken or refused whole. "1-5" and "1.2.3" leave the edit empty, and nothing is
    // partly inserted. Empty clipboard text and an image-only clipboard leave the "7" untouched.
    // In the last case only ".5" is checked, so it lands after "1.2" even though the result holds
    // two points.
    const std::vector<PasteCase> cases{
        {"signed number", NumberKind::Signed, "", "-1.5", "-1.5"},
        {"sign inside", NumberKind::Signed, "", "1-5", ""},
        {"two points", NumberKind::Signed, "", "1.2.3", ""},
        {"letters", NumberKind::Signed, "", "abc", ""},
        {"empty text", NumberKind::Signed, "7", "", "7"},
        {"picture only", NumberKind::Signed, "7", nullptr, "7"},
        {"minus into unsigned", NumberKind::Unsigned, "", "-1", ""},
        {"letter into integer", NumberKind::Integer, "", "12a", ""},
        {"only the pasted text is checked", NumberKind::Signed, "1.2", ".5", "1.2.5"},
    };
    const std::vector<std::pair<const char*, PasteRoute>> routes{
        {"Ctrl+V", [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu", pasteByContextMenu},
    };
    QClipboard* clipboard = QApplication::clipboard();
    for (const auto& [routeName, route] : routes) {
        for (const PasteCase& c : cases) {
            SCOPED_TRACE(std::string(routeName) + ": " + c.name);
            // Builds MIME data with an image and no text. QClipboard takes ownership of the
            // QMimeData passed to setMimeData.
            if (c.clipboard == nullptr) {
                auto* data = new QMimeData;
                QImage picture(4, 4, QImage::Format_RGB32);
                picture.fill(Qt::red);
                data->setImageData(picture);
                clipboard->setMimeData(data);
            } else {
                clipboard->setText(QString::fromLatin1(c.clipboard));
            }
            auto edit = makeEdit(c.kind);
            edit->setText(QString::fromLatin1(c.start));
            // Puts the caret at the end so the pasted text is appended; the last case depends on
            // landing after "1.2".
            edit->setCursorPosition(edit->text().size());
            route(*edit);
            EXPECT_EQ(edit->text().toStdString(), c.expected);
        }
    }
}

// A committed input-method string goes through the same rule as a typed key. A '-' committed at
// position 1 of "12" is refused, and a '5' committed at the end is taken. The event has an empty
// preedit and no attributes, so only the commit string matters.
TEST(NumberEditsTest, InputMethodTextPassesTheSameRule)
{
    controls::CSignedNumberEdit edit;
    edit.setText(QStringLiteral("12"));
    edit.setCursorPosition(1);
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("-"));
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.setCursorPosition(2);
    composed.setCommitString(QStringLiteral("5"));
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.text(), QStringLiteral("125"));
}

// Drops go through the paste rule, here into the unsigned edit. "-3" is refused whole, and "3.5"
// is then taken into the still-empty edit, so the second expectation relies on the first drop
// leaving nothing behind. The resize gives the widget an area that contains the point (2, 2). A
// drag-enter is sent before each drop, as a real drag delivers them.
TEST(NumberEditsTest, DroppedTextPassesThePasteRule)
{
    controls::CUnsignedNumberEdit edit;
    edit.resize(100, 24);
    for (const auto& [dropped, expected] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("-3"), QString()}, {QStringLiteral("3.5"), QStringLiteral("3.5")}}) {
        QMimeData data;
        data.setText(dropped);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        EXPECT_EQ(edit.text(), expected) << dropped.toStdString();
    }
}

// A refused letter shows the tip with its text and adds nothing. An accepted digit clears the tip
// flag, and the tooltip must disappear within 2000 ms. The final keys show that this edit does not
// apply the one-point rule: ".2." after "5" gives "5.2.".
TEST(NumberTipEditTest, WrongKeyShowsTheTipAndAGoodOneRemovesIt)
{
    controls::CNumberTipEdit edit;
    edit.show();
    QTest::keyClick(&edit, 'a');
    EXPECT_TRUE(edit.TipShown());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("请输入数字"));
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClick(&edit, '5');
    EXPECT_FALSE(edit.TipShown());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    QTest::keyClicks(&edit, ".2.");
    EXPECT_EQ(edit.text(), QStringLiteral("5.2."));
}

// Delete, Backspace, Ctrl+V, Shift+Insert and a plain 'X' are all sent with "999" on the
// clipboard, and none of them changes the text. Left and Right still move the caret from 3 to 2
// and back to 3.
TEST(LockableEditTest, NoKeyChangesTheTextButArrowsAndMouseSelect)
{
    controls::CLockableEdit edit;
    edit.setText(QStringLiteral("G54 X10"));
    edit.resize(200, 24);
    edit.show();
    QApplication::clipboard()->setText(QStringLiteral("999"));
    edit.setCursorPosition(3);
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Delete, Qt::NoModifier},
             {Qt::Key_Backspace, Qt::NoModifier},
             {Qt::Key_V, Qt::ControlModifier},
             {Qt::Key_Insert, Qt::ShiftModifier},
             {Qt::Key_X, Qt::NoModifier}}) {
        QTest::keyClick(&edit, key, modifiers);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("G54 X10"));
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClick(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.cursorPosition(), 3);

    QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(2, 12));
    // The move is built by hand so that it carries the held left button, which a sweep from x = 2
    // to x = 190 needs to select the whole "G54 X10".
    QMouseEvent move(QEvent::MouseMove, QPointF(190, 12), edit.mapToGlobal(QPointF(190, 12)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(190, 12));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("G54 X10"));
}

// A click in a read-only display edit leaves the caret at 0, takes no focus, and keeps the arrow
// cursor rather than a text cursor.
TEST(DisplayOnlyEditTest, ClickPlacesNoCaretAndTheArrowStays)
{
    controls::CDisplayOnlyEdit edit;
    edit.setReadOnly(true);
    edit.setText(QStringLiteral("X12.5"));
    edit.resize(200, 24);
    edit.show();
    edit.setCursorPosition(0);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_EQ(edit.cursorPosition(), 0);
    EXPECT_FALSE(edit.hasFocus());
    EXPECT_EQ(edit.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

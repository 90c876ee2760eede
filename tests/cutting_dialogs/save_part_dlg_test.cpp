// "保存零件" driven as a user drives it over a real folder: where it starts, what the list
// shows for each type, clicks in the list, up one level, the refusals, the replace
// question, the format, the keys, and a volume coming while it is open.

#include "cutting/dialogs/save_part_dlg.h"

#include "controls/widgets/resource_icon.h"
#include "controls/widgets/shell_folders.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using controls::CShellFolderTree;
using cutting::dialogs::CSavePartDlg;

class SavePartDlgTest : public testing::Test {
protected:
    SavePartDlgTest()
    {
        // Icons are read from the source tree's Resource folder, set before any dialog is built so
        // the tree and list find them.
        controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
        // Two STL files whose extensions differ only in case, one file of another type, and two
        // empty folders; "mnt" is the folder handed to the dialog at 477, where a new entry counts
        // as a coming volume.
        folder.write("a.stl", "solid a\n");
        folder.write("B.STL", "solid b\n");
        folder.write("c.txt", "text\n");
        std::filesystem::create_directory(folder / "sub");
        std::filesystem::create_directory(folder / "mnt");
    }

    CSavePartDlg& open()
    {
        // Assigning to the unique_ptr destroys any dialog an earlier call opened, so the loops at
        // 673 and 711 each get a fresh dialog.
        dialog = std::make_unique<CSavePartDlg>(nullptr, QStringList{pathOf("mnt")});
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }
    QString pathOf(std::string_view name = {}) const
    {
        // An empty name gives the temp folder itself; otherwise the child path is joined by
        // std::filesystem, so separators follow the platform.
        return QString::fromStdString((name.empty() ? folder.path() : folder / name).string());
    }
    // Selects the folder in the tree, as a click on it would.
    void goTo(const QString& path)
    {
        CShellFolderTree* tree = dialog->FolderTree();
        // Only the subtree under the root's first child is searched for the path.
        QTreeWidgetItem* item = tree->FindItemByPath(tree->RootItem()->child(0), path);
        // An ASSERT in a void helper ends only the helper, and the calling test goes on.
        ASSERT_NE(item, nullptr) << path.toStdString();
        // Setting the current item is what a click does, and the dialog's list, combo and
        // FolderPath follow it; 494 checks they did.
        tree->setCurrentItem(item);
        ASSERT_EQ(dialog->FolderPath(), path);
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < dialog->FileList()->count(); ++i) {
            names << dialog->FileList()->item(i)->text();
        }
        return names;
    }
    QListWidgetItem* entry(const QString& name) const
    {
        const auto found = dialog->FileList()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    void typeName(const QString& name)
    {
        QLineEdit* edit = dialog->NameEdit();
        edit->setFocus();
        // Selecting all and deleting clears what an earlier case typed, so an empty name leaves
        // the edit empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
    }
    void save() { QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton); }
    // Drops the folder combo down and picks the entry, as the mouse would.
    void chooseInCombo(int index)
    {
        QComboBox* combo = dialog->FolderCombo();
        // Dropping the popup down and up lets the combo note its entry at that moment; the test at
        // 618 expects a refused entry to fall back to it.
        combo->showPopup();
        combo->hidePopup();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so it is emitted by hand.
        emit combo->activated(index);
    }
    int computerEntry() const
    {
        QTreeWidgetItem* root = dialog->FolderTree()->RootItem();
        for (int i = 0; i < root->childCount(); ++i) {
            if (CShellFolderTree::KindOf(root->child(i)) == CShellFolderTree::Kind::Computer) {
                return dialog->FolderCombo()->findText(root->child(i)->text(0));
            }
        }
        // -1 when no child of the root is the computer; callers assert it was found.
        return -1;
    }

    testsupport::TempDir folder;
    std::unique_ptr<CSavePartDlg> dialog;
    std::vector<platform::ui::MessageRequest> messages;
    // The answer given to a Yes/No question; it starts as No.
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Declared after messages and answer, so both exist before the interceptor can run; every
    // request is recorded, questions get answer, and any other box gets Ok.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages.push_back(request);
        return int(request.standardButtons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok);
    }};
};

TEST_F(SavePartDlgTest, StartsAtTheComputerWithBinaryAndTheStlType)
{
    CSavePartDlg& shown = open();
    QTreeWidgetItem* computer = shown.FolderTree()->currentItem();
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(CShellFolderTree::KindOf(computer), CShellFolderTree::Kind::Computer);
    EXPECT_EQ(shown.FolderCombo()->currentText(), computer->text(0));
    EXPECT_TRUE(shown.FolderPath().isEmpty());
    // With the computer current, the list holds one row per volume child of its tree item.
    EXPECT_EQ(shown.FileList()->count(), computer->childCount()) << "the volumes";
    EXPECT_TRUE(shown.BinaryButton()->isChecked());
    EXPECT_FALSE(shown.AsciiButton()->isChecked());
    EXPECT_EQ(shown.TypeCombo()->currentText(), QStringLiteral("STL Files (*.stl)"));
    EXPECT_EQ(shown.TypeCombo()->itemText(1), QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(shown.FilterExt(), QStringLiteral(".stl"));
    EXPECT_TRUE(shown.NameEdit()->text().isEmpty());
    EXPECT_EQ(shown.UpButton()->toolTip(), QStringLiteral("向上一级"));
}

TEST_F(SavePartDlgTest, TheListShowsFoldersAndTheFilesOfTheTypeWhateverTheCaseOfTheirExtension)
{
    CSavePartDlg& shown = open();
    goTo(pathOf());
    EXPECT_EQ(shown.FolderCombo()->currentText(), pathOf()) << "the combo follows the folder shown";
    // Folders come first, then files: B.STL is listed under the .stl type and c.txt is not.
    EXPECT_EQ(listed(), (QStringList{"mnt", "sub", "a.stl", "B.STL"}));
    // One step down picks "All Files (*.*)", which adds c.txt; one step up removes it again.
    QTest::keyClick(shown.TypeCombo(), Qt::Key_Down);
    EXPECT_EQ(shown.FilterExt(), QStringLiteral(".*"));
    EXPECT_EQ(listed(), (QStringList{"mnt", "sub", "a.stl", "B.STL", "c.txt"}));
    QTest::keyClick(shown.TypeCombo(), Qt::Key_Up);
    EXPECT_EQ(listed(), (QStringList{"mnt", "sub", "a.stl", "B.STL"}));
}

TEST_F(SavePartDlgTest, AClickOnAFileNamesItADoubleClickOnAFolderOpensItAndUpGoesBack)
{
    CSavePartDlg& shown = open();
    goTo(pathOf());
    QListWidget* list = shown.FileList();
    const auto click = [list](QListWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    };
    click(entry("B.STL"));
    EXPECT_EQ(shown.NameEdit()->text(), QStringLiteral("B.STL"));
    click(entry("sub"));
    // A click on a folder leaves the name as the last file made it.
    EXPECT_EQ(shown.NameEdit()->text(), QStringLiteral("B.STL")) << "a folder is no file name";

    QListWidgetItem* sub = entry("sub");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(sub).center());
    EXPECT_EQ(shown.FolderPath(), pathOf("sub"));
    EXPECT_EQ(shown.FolderCombo()->currentText(), pathOf("sub"));
    EXPECT_TRUE(listed().isEmpty());

    QTest::mouseClick(shown.UpButton(), Qt::LeftButton);
    EXPECT_EQ(shown.FolderPath(), pathOf());
    EXPECT_EQ(shown.FolderCombo()->currentText(), pathOf());
}

TEST_F(SavePartDlgTest, AFolderChosenInTheComboIsShownAndOneThatCannotBeReadIsRefused)
{
    CSavePartDlg& shown = open();
    goTo(pathOf("sub"));
    QComboBox* combo = shown.FolderCombo();
    // The root volume is found by its item data, not its text.
    const int slash = combo->findData(QStringLiteral("/"));
    ASSERT_GE(slash, 0) << "the root volume is in the combo";
    chooseInCombo(slash);
    EXPECT_EQ(shown.FolderPath(), QStringLiteral("/"));
    EXPECT_EQ(shown.FolderCombo()->currentText(), QStringLiteral("/"));

    // An entry whose folder is gone: the combo goes back to where it was when it dropped down.
    goTo(pathOf("sub"));
    const int extra = combo->currentIndex();
    // An entry pointing at a folder that was never made.
    combo->addItem(QStringLiteral("gone"), pathOf("gone"));
    chooseInCombo(combo->count() - 1);
    EXPECT_EQ(combo->currentIndex(), extra);
    EXPECT_EQ(shown.FolderPath(), pathOf("sub"));

    // The computer's entry shows the volumes; the combo stays on it.
    const int computer = computerEntry();
    ASSERT_GE(computer, 0);
    chooseInCombo(computer);
    EXPECT_TRUE(shown.FolderPath().isEmpty());
    EXPECT_EQ(combo->currentIndex(), computer);
    EXPECT_EQ(CShellFolderTree::KindOf(shown.FolderTree()->currentItem()), CShellFolderTree::Kind::Computer);
}

TEST_F(SavePartDlgTest, SaveRefusesInOrderAndStaysOpen)
{
    CSavePartDlg& shown = open();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString name;
        const char* message;
    };
    std::filesystem::path deep = folder.path() / std::string(100, 'd') / std::string(100, 'e');
    std::filesystem::create_directories(deep);
    const QString deepFolder = QString::fromStdString(deep.string());
    // Every case runs on the one dialog, in this order, each arranging only what it changes. The
    // path case sizes its name so the whole path is 256: deepFolder.size() + 1 separator + (255 −
    // deepFolder.size() − 4) + 4 for ".stl" = 256.
    const Case cases[] = {
        {"no folder selected", [&] { shown.FolderCombo()->setCurrentIndex(-1); }, QString(), "路径不能为空"},
        {"the computer is no path", [&] { chooseInCombo(computerEntry()); }, QString(), "无效路径"},
        {"no name", [&] { goTo(pathOf()); }, QString(), "文件名不能为空"},
        {"a name of 256", [&] { goTo(pathOf()); }, QString(256, QLatin1Char('n')), "无效文件名"},
        {"a path of 256", [&] { goTo(deepFolder); }, QString(255 - deepFolder.size() - 4, QLatin1Char('f')),
         "无效路径"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.arrange();
        typeName(c.name);
        save();
        // Exactly one message per save shows the checks stop at the first refusal.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_NE(shown.result(), QDialog::Accepted);
    }
}

TEST_F(SavePartDlgTest, TheNameIsComposedWithTheFolderAndTheTypesExtension)
{
    struct Case {
        int type;
        const char* name;
        const char* file;
    };
    // The .stl extension is added under both types, and a name with an extension of its own keeps
    // it.
    for (const Case& c : {Case{0, "bracket", "bracket.stl"}, Case{1, "bracket", "bracket.stl"},
                          Case{0, "bracket.txt", "bracket.txt"}}) {
        SCOPED_TRACE(c.name);
        CSavePartDlg& shown = open();
        goTo(pathOf());
        shown.TypeCombo()->setCurrentIndex(c.type);
        typeName(QString::fromUtf8(c.name));
        save();
        ASSERT_EQ(shown.result(), QDialog::Accepted);
        EXPECT_EQ(shown.Path(), pathOf(c.file));
    }
}

TEST_F(SavePartDlgTest, AnExistingFileAsksBeforeItIsReplaced)
{
    CSavePartDlg& shown = open();
    goTo(pathOf());
    typeName(QStringLiteral("a"));
    answer = QMessageBox::No;
    // Typed "a" becomes a.stl, which exists, so the replace question comes up.
    save();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, pathOf("a.stl") + QStringLiteral("已存在，要替换它吗?"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].standardButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(shown.isVisible());
    // After No, nothing is accepted, the name and folder stay, and the existing file is left as it
    // was.
    EXPECT_TRUE(shown.Path().isEmpty());
    EXPECT_EQ(shown.NameEdit()->text(), QStringLiteral("a"));
    EXPECT_EQ(shown.FolderPath(), pathOf());
    EXPECT_EQ(folder.read("a.stl"), "solid a\n");

    answer = QMessageBox::Yes;
    save();
    // Yes accepts with the same path.
    ASSERT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_EQ(shown.Path(), pathOf("a.stl"));
}

TEST_F(SavePartDlgTest, TheFormatIsBinaryUnlessAsciiIsChosen)
{
    // Binary is chosen when the dialog opens; only a click on ASCII changes IsBinary.
    for (const bool ascii : {false, true}) {
        CSavePartDlg& shown = open();
        goTo(pathOf());
        typeName(QStringLiteral("part"));
        if (ascii) {
            QTest::mouseClick(shown.AsciiButton(), Qt::LeftButton);
        }
        save();
        ASSERT_EQ(shown.result(), QDialog::Accepted);
        EXPECT_EQ(shown.IsBinary(), !ascii);
    }
}

TEST_F(SavePartDlgTest, EnterDoesNothingAndEscCancels)
{
    CSavePartDlg& shown = open();
    goTo(pathOf());
    typeName(QStringLiteral("part"));
    // Return in the name and Enter in the tree neither save nor raise a message; Esc then rejects.
    QTest::keyClick(shown.NameEdit(), Qt::Key_Return);
    QTest::keyClick(shown.FolderTree(), Qt::Key_Enter);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(messages.empty());
    QTest::keyClick(shown.NameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.result(), QDialog::Rejected);
}

TEST_F(SavePartDlgTest, AVolumeComingReadsTheTreeAgainAfterItHasSettled)
{
    CSavePartDlg& shown = open();
    goTo(pathOf("sub"));
    // A new folder under "mnt" stands for a volume coming.
    std::filesystem::create_directory(folder / "mnt" / "usb");
    QElapsedTimer waited;
    waited.start();
    // At half the settle time the dialog must still show "sub".
    QTest::qWait(CSavePartDlg::kDeviceSettleMs / 2);
    EXPECT_EQ(shown.FolderPath(), pathOf("sub")) << "nothing before the device settled";
    while (shown.FolderTree()->currentItem() == nullptr ||
           CShellFolderTree::KindOf(shown.FolderTree()->currentItem()) != CShellFolderTree::Kind::Computer) {
        // The poll gives up at four times the settle time; the next check requires that at least
        // the settle time passed before the tree went back to the computer.
        ASSERT_LT(waited.elapsed(), 4 * CSavePartDlg::kDeviceSettleMs) << "the tree was not read again";
        QTest::qWait(20);
    }
    EXPECT_GE(waited.elapsed(), CSavePartDlg::kDeviceSettleMs);
    EXPECT_TRUE(shown.FolderPath().isEmpty());
    EXPECT_EQ(shown.FolderCombo()->currentText(), shown.FolderTree()->currentItem()->text(0));
    // "sub" no longer being in the combo shows the combo was rebuilt with the tree.
    EXPECT_EQ(shown.FolderCombo()->findText(pathOf("sub")), -1) << "the combo was filled again";
}

}  // namespace

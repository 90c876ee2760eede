// The folder tree, folder combo and positioned file dialog over a temporary tree.

#include "controls/widgets/shell_folders.h"

#include "support/temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using controls::CShellFolderTree;

// Builds a small tree in a temporary folder and checks how the folder tree reads it. Alpha holds
// beta, Gamma and a file; the tree also has an empty folder, a hidden .hidden and a zeta/eta/theta
// chain. The folder tree shows folders only, sorted ignoring case, leaves hidden names out, and
// reads each folder once, on first expansion, until Refresh. childTexts lists an item's child
// texts in order, and the fixture's child() finds a top folder by text among the root's children.
// Further tests fill the folder combo from the tree, build a tree for a faked HOME, and check
// where the positioned file dialog opens.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts << item->child(i)->text(0);
    }
    return texts;
}

class ShellTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* dir : {"Alpha/beta", "Alpha/Gamma", "empty", ".hidden/inner", "zeta/eta/theta"}) {
            std::filesystem::create_directories(folder / dir);
        }
        folder.write("Alpha/file.nc", "G0X0\r\n");
        // Initialize is given the temporary folder, so the root item stands for it and its
        // children are the top folders.
        tree.Initialize(root());
    }
    QString root() const { return QString::fromStdString(folder.path().string()); }
    QTreeWidgetItem* child(const QString& text) const { return tree.FindSiblingByText(tree.RootItem()->child(0), text); }

    testsupport::TempDir folder;
    CShellFolderTree tree;
};

TEST_F(ShellTreeTest, FoldersOnlySortedHiddenLeftOutEmptyOnesWithoutExpandButton)
{
    EXPECT_EQ(childTexts(tree.RootItem()), (QStringList{"Alpha", "empty", "zeta"}));
    EXPECT_TRUE(tree.RootItem()->isExpanded());
    // The empty folder shows no expand button and Alpha does, before either has been expanded.
    EXPECT_EQ(child("empty")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(child("Alpha")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(CShellFolderTree::PathOf(child("Alpha")), root() + QStringLiteral("/Alpha"));
}

// delta is created after Alpha's first expansion, so collapsing and expanding again still lists
// only beta and Gamma. After Refresh, Alpha is looked up again and the new expansion lists delta,
// sorted between beta and Gamma regardless of case.
TEST_F(ShellTreeTest, AFolderIsReadOnceUntilRefresh)
{
    QTreeWidgetItem* alpha = child("Alpha");
    alpha->setExpanded(true);
    EXPECT_EQ(childTexts(alpha), (QStringList{"beta", "Gamma"}));
    std::filesystem::create_directories(folder / "Alpha/delta");
    alpha->setExpanded(false);
    alpha->setExpanded(true);
    EXPECT_EQ(childTexts(alpha), (QStringList{"beta", "Gamma"}));

    tree.Refresh();
    alpha = child("Alpha");
    alpha->setExpanded(true);
    EXPECT_EQ(childTexts(alpha), (QStringList{"beta", "delta", "Gamma"}));
}

// FindItemByText matches case-insensitively but looks only among items already read. "gamma" is
// not found until Alpha has been expanded, and then the match keeps its own spelling, "Gamma".
TEST_F(ShellTreeTest, FindByTextIgnoresCaseAndSkipsUnreadFolders)
{
    QTreeWidgetItem* first = tree.RootItem()->child(0);
    EXPECT_EQ(tree.FindItemByText(first, QStringLiteral("ZETA")), child("zeta"));
    EXPECT_EQ(tree.FindItemByText(first, QStringLiteral("gamma")), nullptr);
    child("Alpha")->setExpanded(true);
    QTreeWidgetItem* gamma = tree.FindItemByText(first, QStringLiteral("gamma"));
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->text(0), QStringLiteral("Gamma"));
}

// FindItemByPath reads and expands each folder on the way, so zeta ends up expanded. A missing
// last part gives nullptr. zeta2 must be found as itself and not reached through zeta, whose name
// is a prefix of it.
TEST_F(ShellTreeTest, FindByPathReadsAndExpandsOnTheWay)
{
    QTreeWidgetItem* found = tree.FindItemByPath(tree.RootItem(), root() + QStringLiteral("/zeta/eta/theta"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(0), QStringLiteral("theta"));
    EXPECT_TRUE(child("zeta")->isExpanded());
    EXPECT_EQ(tree.FindItemByPath(tree.RootItem(), root() + QStringLiteral("/zeta/nothing")), nullptr);
    // A sibling whose name merely starts like the target is not on the way.
    std::filesystem::create_directories(folder / "zeta2");
    tree.Refresh();
    EXPECT_EQ(tree.FindItemByPath(tree.RootItem(), root() + QStringLiteral("/zeta2"))->text(0), QStringLiteral("zeta2"));
}

// The combo holds the root at indent 0 and its folders at indent 2, and the index one past them,
// 4, is kept for an extra entry. Showing beta and then Gamma, both deeper items, leaves five
// entries, because the second call replaces the extra entry instead of adding one. Its data is
// Gamma's full path.
TEST_F(ShellTreeTest, ShowTreeItemTwiceReplacesTheExtraEntry)
{
    controls::CShellComboBox combo;
    combo.FillFromTree(&tree);
    ASSERT_EQ(combo.count(), 4);  // the root, then its three folders
    EXPECT_EQ(combo.Indent(0), 0);
    EXPECT_EQ(combo.Indent(1), 2);
    EXPECT_EQ(combo.ExtraEntryIndex(), 4);
    QTreeWidgetItem* alpha = child("Alpha");
    alpha->setExpanded(true);
    combo.ShowTreeItem(&tree, alpha->child(0), QStringLiteral("beta"), CShellFolderTree::PathOf(alpha->child(0)));
    combo.ShowTreeItem(&tree, alpha->child(1), QStringLiteral("Gamma"), CShellFolderTree::PathOf(alpha->child(1)));
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Gamma"));
    EXPECT_EQ(combo.currentData().toString(), root() + QStringLiteral("/Alpha/Gamma"));
}

// HOME points at a temporary folder only while Initialize runs and is restored right after.
// Documents shows and the dotted .local tree does not, then a Computer item follows, whose first
// child is "/". In the combo, the Computer item sits at indent 2 and "/" at indent 4 as entry 3.
// Finding the system temp folder by path must succeed and expands "/" on the way.
TEST(ShellHomeTreeTest, HomeFoldersThenTheComputerWithTheRootVolumeFirst)
{
    testsupport::TempDir home;
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(home / ".local/share/Trash/files");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().string().c_str());
    CShellFolderTree tree;
    tree.Initialize();
    qputenv("HOME", savedHome);

    QTreeWidgetItem* root = tree.RootItem();
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Documents"));
    QTreeWidgetItem* computer = root->child(1);
    EXPECT_EQ(CShellFolderTree::KindOf(computer), CShellFolderTree::Kind::Computer);
    computer->setExpanded(true);
    ASSERT_GT(computer->childCount(), 0);
    EXPECT_EQ(CShellFolderTree::PathOf(computer->child(0)), QStringLiteral("/"));

    controls::CShellComboBox combo;
    combo.FillFromTree(&tree);
    ASSERT_GE(combo.count(), 4);
    EXPECT_EQ(combo.Indent(0), 0);
    EXPECT_EQ(combo.Indent(1), 2);
    EXPECT_EQ(combo.Indent(2), 2);
    EXPECT_EQ(combo.Indent(3), 4);
    EXPECT_EQ(combo.itemData(3).toString(), QStringLiteral("/"));

    QTreeWidgetItem* tmp = tree.FindItemByPath(root, QString::fromStdString(std::filesystem::temp_directory_path().string()));
    ASSERT_NE(tmp, nullptr);
    EXPECT_TRUE(computer->child(0)->isExpanded());
}

TEST(DefinedFileDialogTest, OpensWithItsTopLeftCornerAtTheGivenPoint)
{
    // A dialog asked to open at (123, 77) must have its frame's top-left corner there, and it must
    // not use the native dialog.
    controls::CDefinedFileDialog dialog(123, 77, true, QStringLiteral("nc"), QString(), QStringLiteral("NC (*.nc)"));
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(123, 77));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    dialog.reject();
}

}  // namespace

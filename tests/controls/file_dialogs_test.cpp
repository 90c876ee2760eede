// The program's open and save dialogs as Qt draws them (no desktop dialog offscreen): the
// detail columns hold what they show, and the chosen file comes back.

#include "controls/widgets/file_dialogs.h"

#include "support/temp_dir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Only a hang fails on time: a folder of two files loads in milliseconds.
constexpr int kLoadLimitMs = 10000;

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toolkit keeps its file dialog's column layout in the user's settings: a
        // folder of the test's own, so neither an earlier run nor the user's choice counts.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((settingsFolder.path()).string()));
        // A type and a size wider than the toolkit's own column widths.
        longType = folder.write("program.averyveryverylongfileextension", "G0\n");
        folder.write("big.nc", std::string(123456, 'x'));
    }
    static QTreeView* detailView(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }
    // Waits until the view lists the folder's files and has laid them out.
    static bool loaded(QTreeView* view, int rows)
    {
        const QDeadlineTimer deadline(kLoadLimitMs);
        while (!deadline.hasExpired()) {
            QTest::qWait(20);
            if (view->model()->rowCount(view->rootIndex()) >= rows) {
                QTest::qWait(50);
                return true;
            }
        }
        return false;
    }
    // Each detail column is at least as wide as its widest shown cell and its title.
    static void expectWholeColumns(QTreeView* view)
    {
        QHeaderView* header = view->header();
        ASSERT_EQ(header->count(), 4);
        for (int column = 1; column < header->count(); ++column) {
            EXPECT_GE(header->sectionSize(column), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column)) << "column " << column;
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "column " << column;
        }
    }

    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    testsupport::TempDir settingsFolder;
    testsupport::TempDir folder;
    std::filesystem::path longType;
};

TEST_F(FileDialogsTest, DetailColumnsAreAsWideAsWhatTheyShow)
{
    QFileDialog dialog(nullptr, QStringLiteral("打开"), QString::fromStdString(folder.path().string()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    controls::fitFileColumns(dialog);
    dialog.resize(760, 420);
    dialog.show();
    QTreeView* view = detailView(dialog);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(loaded(view, 2));
    expectWholeColumns(view);
    QHeaderView* header = view->header();
    const int last = header->count() - 1;
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), view->viewport()->width())
        << "the date shows without scrolling";
}

TEST_F(FileDialogsTest, OpenAndSaveDialogsFitTheirColumnsAndGiveTheChosenFile)
{
    const QString existing = QString::fromStdString(longType.string());
    // A new name: an existing one would have the save dialog ask before replacing it.
    const QString fresh = QString::fromStdString((folder.path() / "new.nc").string());
    const QString where = QString::fromStdString(folder.path().string());
    bool checked = false;
    const auto chooseWhenShown = [&](const QString& chosen) {
        QTimer::singleShot(0, [&, chosen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            dialog->setViewMode(QFileDialog::Detail);
            QTreeView* view = detailView(*dialog);
            if (view != nullptr && loaded(view, 2)) {
                expectWholeColumns(view);
                checked = true;
            }
            // As a user types the name into the dialog's folder.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QFileInfo(chosen).fileName());
            }
            static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept: it checks the name
        });
    };
    chooseWhenShown(existing);
    EXPECT_EQ(controls::chooseOpenFile(nullptr, QStringLiteral("打开"), where, QStringLiteral("All Files(*)")), existing);
    EXPECT_TRUE(checked);
    checked = false;
    chooseWhenShown(fresh);
    EXPECT_EQ(controls::chooseSaveFile(nullptr, QStringLiteral("另存为"), where, QStringLiteral("All Files(*)"),
                                       QStringLiteral("nc")),
              fresh);
    EXPECT_TRUE(checked);
}

}  // namespace

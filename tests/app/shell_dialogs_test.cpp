// The general settings, initial folders, environment information and About dialogs over
// real settings files in a temp folder.

#include "app/dialogs/about_dlg.h"
#include "app/dialogs/environment_info_dlg.h"
#include "app/dialogs/general_settings_dlg.h"
#include "app/dialogs/initial_folders_dlg.h"
#include "app/program_icon.h"
#include "app/toolbar_style.h"
#include "controls/widgets/number_edits.h"

#include "support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using quorel::CGeneralSettingsDlg;
using quorel::CInitialFoldersDlg;

// Ids that the dialog's Check() looks up; they must match the ids the dialog gives these check
// boxes.
constexpr int kLargeIconsId = 1172;
constexpr int kTextToolbarId = 1173;
constexpr int kRecentFilesId = 1168;

class GeneralDialogTest : public ::testing::Test {
protected:
    // Writes Quorel.ini, builds a host with one fresh toolbar per slot on the fixture's main
    // window, and returns the dialog shown, not run modally. The toolbars and applied outlive each
    // dialog, so tests can read what it changed.
    std::unique_ptr<CGeneralSettingsDlg> open(std::string_view settingLines, std::string_view defaultLines = "")
    {
        // [Setting] always comes first, then [Default]; the lines are joined as given, so each
        // must end in CRLF.
        folder.write("Quorel.ini", "[Setting]\r\n" + std::string(settingLines) + "[Default]\r\n" +
                                       std::string(defaultLines));
        quorel::GeneralDialogHost host;
        for (std::size_t i = 0; i < host.toolbars.size(); ++i) {
            // Each call adds another set of bars to the same window; only the latest set is kept
            // in toolbars.
            host.toolbars[i] = window.addToolBar(QStringLiteral("bar%1").arg(i));
            host.toolbars[i]->addAction(QStringLiteral("act%1").arg(i));
        }
        toolbars = host.toolbars;
        host.configFolder = folder.path();
        // Points at the fixture's member, so the flags the dialog applies can be checked after it
        // is closed.
        host.applied = &applied;
        auto dialog = std::make_unique<CGeneralSettingsDlg>(host, &window);
        dialog->show();
        return dialog;
    }

    testsupport::TempDir folder;
    QMainWindow window;
    std::array<QToolBar*, quorel::kToolbarCount> toolbars{};
    settings::GeneralSettings applied;
};

TEST_F(GeneralDialogTest, ShowsStoredValuesWithinTheirLimits)
{
    // Each row rewrites the file and opens a new dialog. RecentFile=15 is held at 9 and -3 at 0,
    // IntegerBits=7 selects index 4, and a 25-letter name is cut to 19; unset values show count 4
    // and index 2.
    const struct {
        const char* name;
        const char* lines;
        int count;
        int integerIndex;
        QString defaultName;
    } cases[] = {
        {"count above nine", "RecentFile=15\r\n", 9, 2, QStringLiteral("NewDoc")},
        {"negative count", "RecentFile=-3\r\n", 0, 2, QStringLiteral("NewDoc")},
        {"seven integer digits select five", "IntegerBits=7\r\n", 4, 4, QStringLiteral("NewDoc")},
        {"long name shows nineteen", "DefaultFileName=ABCDEFGHIJKLMNOPQRSTUVWXY\r\n", 4, 2,
         QStringLiteral("ABCDEFGHIJKLMNOPQRS")},
    };
    for (const auto& c : cases) {
        auto dialog = open(c.lines);
        EXPECT_EQ(dialog->RecentCount()->value(), c.count) << c.name;
        EXPECT_EQ(dialog->IntegerDigits()->currentIndex(), c.integerIndex) << c.name;
        EXPECT_EQ(dialog->DefaultFileName()->text(), c.defaultName) << c.name;
    }
}

TEST_F(GeneralDialogTest, OkHoldsTheShownValues)
{
    // IntegerBits=7 shows the last list entry, so OK reads back 4; Unit=0 reads back as metric
    // false.
    auto dialog = open("IntegerBits=7\r\nUnit=0\r\n");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Values().integerBits, 4);
    EXPECT_FALSE(dialog->Values().metric);
    EXPECT_EQ(dialog->Values().defaultFileName, "NewDoc");
}

TEST_F(GeneralDialogTest, RecentFilesCheckResetsTheCountAndSwitchesTheArrows)
{
    auto dialog = open("RecentFile=6\r\nbRecentFiles=1\r\n");
    QCheckBox* recent = dialog->Check(kRecentFilesId);
    EXPECT_EQ(dialog->RecentCount()->value(), 6);
    // The stored flag starts checked, so the first click unchecks it, zeroing and disabling the
    // count; checking again re-enables the count but leaves it at 0, not 6.
    QTest::mouseClick(recent, Qt::LeftButton);
    EXPECT_EQ(dialog->RecentCount()->value(), 0);
    EXPECT_FALSE(dialog->RecentCount()->isEnabled());
    QTest::mouseClick(recent, Qt::LeftButton);
    EXPECT_EQ(dialog->RecentCount()->value(), 0);
    EXPECT_TRUE(dialog->RecentCount()->isEnabled());
}

TEST_F(GeneralDialogTest, FormatTestUsesTheShownDigitCountsOnEnterAndSpace)
{
    auto dialog = open("IntegerBits=2\r\nDecimalBits=2\r\nLeadZero=1\r\n");
    // Index 2 selects three integer digits.
    dialog->IntegerDigits()->setCurrentIndex(2);  // "3"
    dialog->TestEdit()->setFocus();
    dialog->TestEdit()->setText(QStringLiteral("5"));
    // With LeadZero=1 the integer part is padded to the selected three digits: "5" reads "005."
    // and "-1.239" reads "-001.239". Enter is taken by the edit, so the dialog stays open.
    QTest::keyClick(dialog->TestEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog->TestResult()->text(), QStringLiteral("005."));
    EXPECT_TRUE(dialog->isVisible()) << "Enter in the test edit does not end the dialog";
    dialog->TestEdit()->setText(QStringLiteral("-1.239"));
    QTest::keyClick(dialog->TestEdit(), Qt::Key_Space);
    EXPECT_EQ(dialog->TestResult()->text(), QStringLiteral("-001.239")) << "DecimalBits 2 shows \"3\"";
}

TEST_F(GeneralDialogTest, RestoreDefaultsReadsTheFactorySectionAndWritesNothing)
{
    // The second argument fills [Default]. Restore takes RecentFile and DefaultFileName from it
    // but leaves the toolbar check boxes as shown, so large icons stay checked though [Default]
    // says 0; the file is not written.
    auto dialog = open("RecentFile=2\r\nDefaultFileName=Mine\r\nDisLargeIcons=1\r\n",
                       "RecentFile=7\r\nDefaultFileName=Factory\r\nDisLargeIcons=0\r\nDisTextToolbar=1\r\n");
    const std::string before = folder.read("Quorel.ini");
    QTest::mouseClick(dialog->RestoreButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->RecentCount()->value(), 7);
    EXPECT_EQ(dialog->DefaultFileName()->text(), QStringLiteral("Factory"));
    EXPECT_TRUE(dialog->Check(kLargeIconsId)->isChecked()) << "the toolbar flags are not restored";
    EXPECT_FALSE(dialog->Check(kTextToolbarId)->isChecked());
    EXPECT_EQ(folder.read("Quorel.ini"), before);
}

TEST_F(GeneralDialogTest, ToolbarFlagsApplyAndAreWrittenEvenOnCancel)
{
    auto dialog = open("DisLargeIcons=0\r\nDisTextToolbar=0\r\n");
    // Toolbar flags act on the click itself: after reject the file already holds both as 1, every
    // bar has the large icon size and text labels, and applied records both.
    QTest::mouseClick(dialog->Check(kLargeIconsId), Qt::LeftButton);
    QTest::mouseClick(dialog->Check(kTextToolbarId), Qt::LeftButton);
    dialog->reject();
    const std::string file = folder.read("Quorel.ini");
    EXPECT_NE(file.find("DisLargeIcons=1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("DisTextToolbar=1\r\n"), std::string::npos) << file;
    for (QToolBar* bar : toolbars) {
        EXPECT_EQ(bar->iconSize().height(), quorel::kLargeToolbarIconSize);
        EXPECT_TRUE(quorel::hasTextLabels(bar));
    }
    EXPECT_TRUE(applied.largeIcons);
    EXPECT_TRUE(applied.textToolbar);
}

class FoldersDialogTest : public ::testing::Test {
protected:
    // Writes Path.ini, then opens the dialog with a documents folder and a browse callback that
    // records "title|start" and returns chosen; an empty chosen acts as a cancelled picker.
    std::unique_ptr<CInitialFoldersDlg> open()
    {
        folder.write("Path.ini", kFile);
        auto dialog = std::make_unique<CInitialFoldersDlg>(
            folder.path(), documents, [this](QWidget*, const QString& title, const QString& start) {
                asked << title + QLatin1Char('|') + start;
                return chosen;
            });
        dialog->show();
        return dialog;
    }
    // OpenPath holds a folder and SaveASPath is empty; the empty key is the one shown as the
    // documents folder.
    static constexpr std::string_view kFile = "[Setting]\r\nOpenPath=/nc/open/\r\nSaveASPath=\r\n";
    testsupport::TempDir folder;
    QString documents = QStringLiteral("/home/me/Documents");
    QString chosen;
    QStringList asked;
};

TEST_F(FoldersDialogTest, EmptyFoldersShowTheDocumentsFolderAndOkWithoutChangesWritesNothing)
{
    auto dialog = open();
    EXPECT_EQ(dialog->Edit(0)->text(), QStringLiteral("/nc/open/"));
    EXPECT_EQ(dialog->Edit(1)->text(), documents);
    // OK with nothing changed makes WriteResult false and leaves the file byte-identical.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->WriteResult());
    EXPECT_EQ(folder.read("Path.ini"), kFile);
}

TEST_F(FoldersDialogTest, TheDocumentsFolderIsWrittenEmpty)
{
    auto dialog = open();
    // Entering the documents folder is stored as an empty value, the same as the unset key.
    dialog->Edit(0)->setText(documents);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(folder.read("Path.ini"), "[Setting]\r\nOpenPath=\r\nSaveASPath=\r\n");
}

TEST_F(FoldersDialogTest, ABrowsedFolderEndsWithASlash)
{
    // Browsing for edit 0 starts at its current text; a returned folder gets a trailing slash
    // unless it already has one, so "/" stays "/", and an empty answer keeps the old text.
    const struct {
        const char* name;
        QString chosen;
        QString shown;
    } cases[] = {
        {"slash appended", QStringLiteral("/srv/programs"), QStringLiteral("/srv/programs/")},
        {"root kept", QStringLiteral("/"), QStringLiteral("/")},
        {"cancel keeps the text", QString(), QStringLiteral("/nc/open/")},
    };
    for (const auto& c : cases) {
        auto dialog = open();
        chosen = c.chosen;
        asked.clear();
        QTest::mouseClick(dialog->BrowseButton(0), Qt::LeftButton);
        EXPECT_EQ(dialog->Edit(0)->text(), c.shown) << c.name;
        EXPECT_EQ(asked, QStringList{QStringLiteral("选择程序打开目录|/nc/open/")}) << c.name;
    }
}

TEST_F(FoldersDialogTest, RestoreDefaultsShowsTheDocumentsFolderEverywhereAndWritesNothing)
{
    auto dialog = open();
    // Every one of the kFolderCount edits shows the documents folder, and the file stays
    // untouched.
    QTest::mouseClick(dialog->RestoreButton(), Qt::LeftButton);
    for (int i = 0; i < CInitialFoldersDlg::kFolderCount; ++i) {
        EXPECT_EQ(dialog->Edit(i)->text(), documents) << i;
    }
    EXPECT_EQ(folder.read("Path.ini"), kFile);
}

class EnvironmentDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog reads these files under root.path(). Two ext4 volumes are listed beside a
        // proc mount; meminfo gives 2097152 kB total and 1048576 kB available; the model name is
        // 70 characters long.
        root.write("proc/mounts", "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\n");
        root.write("proc/meminfo", "MemTotal: 2097152 kB\nMemAvailable: 1048576 kB\nSwapTotal: 0 kB\n");
        root.write("proc/cpuinfo", "model name\t: " + std::string(70, 'C') + "\n");
        dialog = std::make_unique<quorel::CEnvironmentInfoDlg>(root.path());
        dialog->show();
    }
    QLabel* field(int id) const { return dialog->Page()->Field(id); }
    // Sends one wheel event with the given vertical angle delta at the viewport's centre; 120 is
    // one notch and a negative delta scrolls down.
    void wheel(int delta)
    {
        QWidget* viewport = dialog->Scroller()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    testsupport::TempDir root;
    std::unique_ptr<quorel::CEnvironmentInfoDlg> dialog;
};

TEST_F(EnvironmentDialogTest, ShowsTheTreesFacts)
{
    QComboBox* drives = dialog->Page()->Drives();
    // Only the two ext4 mounts are offered, each with a trailing space, the root first; the proc
    // line gives no entry.
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0), QStringLiteral("/ "));
    EXPECT_EQ(drives->itemText(1), QStringLiteral("/data "));
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_TRUE(field(1187)->text().startsWith(QStringLiteral("："))) << "the tree's root can be measured";
    drives->setCurrentIndex(1);
    EXPECT_EQ(field(1187)->text(), QString()) << "a volume that cannot be read has no size";
    EXPECT_EQ(field(1190)->text(), QStringLiteral("物理内存总数：2097152 KB"));
    // 1048576 of 2097152 kB available gives the 50% load; the model name is cut from 70 to 50
    // characters.
    EXPECT_EQ(field(1189)->text(), QStringLiteral("内存负荷：50%"));
    EXPECT_EQ(field(1193)->text(), QString(50, QLatin1Char('C')));
}

TEST_F(EnvironmentDialogTest, OneWheelMessageMovesOneStepAndStopsAtTheEnds)
{
    QScrollBar* bar = dialog->Scroller()->verticalScrollBar();
    const int scrollable = bar->maximum();
    ASSERT_GT(scrollable, 0);
    EXPECT_EQ(scrollable, dialog->Page()->height() - dialog->Scroller()->viewport()->height());
    // One step is a tenth of the scroll range but at least 10 px; e.g. a range of 250 gives 25,
    // and a range of 60 gives 10. A three-notch delta still moves just one step.
    const int step = std::max(scrollable / 10, 10);
    wheel(-120 * 3);
    EXPECT_EQ(bar->value(), step) << "whole steps only, whatever the delta";
    for (int i = 0; i < 20; ++i) {
        wheel(-120);
    }
    // Twenty notches exceed the range, so the bar stops at its maximum and the page has moved up
    // by exactly that amount.
    EXPECT_EQ(bar->value(), scrollable);
    EXPECT_EQ(dialog->Page()->y(), -scrollable);
    wheel(120);
    EXPECT_EQ(bar->value(), scrollable - step);
    for (int i = 0; i < 20; ++i) {
        wheel(120);
    }
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(EnvironmentDialogTest, TheWheelStopsWithTheLastSectionAtTheBottom)
{
    // Forty notches reach the end whatever the step size.
    for (int i = 0; i < 40; ++i) {
        wheel(-120);
    }
    const auto sections = dialog->Page()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(sections.isEmpty());
    QWidget* viewport = dialog->Scroller()->viewport();
    const QGroupBox* last = sections.back();
    // Bottom edge of the last group box in viewport coordinates; it must lie within the page's
    // bottom margin of the viewport's bottom.
    const int lastBottom = last->mapTo(viewport, QPoint(0, last->height())).y();
    const int margin = dialog->Page()->layout()->contentsMargins().bottom();
    EXPECT_LE(lastBottom, viewport->height()) << "the last section shows whole";
    EXPECT_GE(lastBottom, viewport->height() - margin) << "and nothing but the margin lies below it";
}

TEST_F(EnvironmentDialogTest, EnterDoesNotCloseIt)
{
    dialog->Page()->Drives()->setFocus();
    // Neither Return on the combo box nor Enter on the page ends the dialog; result 0 means
    // neither accepted nor rejected.
    QTest::keyClick(dialog->Page()->Drives(), Qt::Key_Return);
    QTest::keyClick(dialog->Page(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
}

TEST(AboutDialog, ShowsTheRegistryKeyAsVersion)
{
    // Built with an empty argument; the title and version text are fixed strings.
    quorel::CAboutDlg dialog({});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Quorel"));
    EXPECT_EQ(dialog.VersionText()->text(), QStringLiteral("Quorel 1.0.1412"));
}

TEST(AboutDialog, ShowsQuorelsOwnIconInItsCaptionAndBesideTheText)
{
    quorel::CAboutDlg dialog({});
    // Compares 32-pixel images of the program icon with the window icon and with the label named
    // programIcon.
    const QImage own = quorel::programIcon().pixmap(32).toImage();
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), own);
    const auto* picture = dialog.findChild<QLabel*>(QStringLiteral("programIcon"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().toImage(), own);
}

}  // namespace

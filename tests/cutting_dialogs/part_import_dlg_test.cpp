// "零件" driven as a user drives it: the tolerance held to its bounds when the field is
// left, the order of 确定's checks, the file dialog's answers and the colour controls.

#include "cutting/dialogs/part_import_dlg.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using cutting::dialogs::CPartImportDlg;
using cutting::dialogs::PartLook;

// Before any dialog is built, the constructor points the icon lookup at the source tree's Resource
// folder. The interceptor records each message, expects every one to be shown as a Critical box
// and answers Ok.
class PartImportDlgTest : public testing::Test {
protected:
    PartImportDlgTest() { controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource"); }

    // Replaces any dialog opened before, so a loop can reopen one per case. The returned reference
    // stays valid until the next open. The default look is red with both flags set.
    CPartImportDlg& open(const QString& path, const QString& tolerance, PartLook look = {Qt::red, true, true})
    {
        dialog = std::make_unique<CPartImportDlg>(path, tolerance, look);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }
    // Replaces the field's text by typing, the focus staying in it.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Writes a small file into the temporary folder and returns its full path, so paths given to
    // the dialog really exist.
    QString file(std::string_view name) const { return QString::fromStdString(folder.write(name, "solid\n").string()); }

    testsupport::TempDir folder;
    std::unique_ptr<CPartImportDlg> dialog;
    QStringList messages;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        EXPECT_EQ(request.icon, QMessageBox::Critical);
        return int(QMessageBox::Ok);
    }};
};

// Text at or below 0, including empty text and "-1", becomes 0.0001. Text at or above 1, such as
// "2.5" and "1", becomes 0.9999. Text strictly inside the range keeps its exact form, so ".5" and
// "0.99990" are not reformatted. The same dialog is reused for every case.
TEST_F(PartImportDlgTest, ToleranceIsHeldWithinItsBoundsWhenTheFieldIsLeft)
{
    struct Case {
        const char* text;
        const char* left;
    };
    const Case cases[] = {{"0", "0.0001"}, {"-1", "0.0001"}, {"", "0.0001"}, {"2.5", "0.9999"},
                          {"1", "0.9999"}, {"0.05", "0.05"}, {".5", ".5"},   {"0.99990", "0.99990"}};
    CPartImportDlg& shown = open(QString(), QStringLiteral("0.05"));
    QLineEdit* tolerance = shown.ToleranceEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tolerance->setFocus();
        // The edit takes no minus sign from the keyboard; a text from elsewhere can hold one.
        tolerance->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(tolerance->text(), QString::fromUtf8(c.text)) << "nothing changes while the field has the focus";
        QTest::keyClick(tolerance, Qt::Key_Tab);
        ASSERT_FALSE(tolerance->hasFocus());
        EXPECT_EQ(tolerance->text(), QString::fromUtf8(c.left));
    }
    // Holding the value within its bounds happens silently, with no message box.
    EXPECT_TRUE(messages.isEmpty());
}

// Empty, zero, negative and non-numeric tolerances all show 0.05. Opening does not hold the value
// to its bounds, so "3" is shown as given.
TEST_F(PartImportDlgTest, OpeningWithoutAToleranceAboveZeroShowsTheDefault)
{
    struct Case {
        const char* given;
        const char* shown;
    };
    for (const Case& c : {Case{"", "0.05"}, Case{"0", "0.05"}, Case{"-0.2", "0.05"}, Case{"x", "0.05"},
                          Case{"0.2", "0.2"}, Case{"3", "3"}}) {
        SCOPED_TRACE(c.given);
        CPartImportDlg& shown = open(QString(), QString::fromUtf8(c.given));
        EXPECT_EQ(shown.ToleranceEdit()->text(), QString::fromUtf8(c.shown));
    }
}

// 确定 checks the tolerance first, then an empty path and then a path to a file that does not exist.
// Each refusal keeps the dialog open, focuses the field at fault and selects its whole text. With
// an existing file and 0.02, the dialog is accepted and returns both values as typed.
TEST_F(PartImportDlgTest, OkChecksTheToleranceFirstThenThePathAndKeepsTheFieldAtFault)
{
    CPartImportDlg& shown = open(QString(), QStringLiteral("0.05"));
    QLineEdit* tolerance = shown.ToleranceEdit();
    QLineEdit* path = shown.PathEdit();

    // "0" typed and 确定 pressed at once: the field is not left, so "0" reaches the check.
    type(tolerance, QStringLiteral("0"));
    shown.OkButton()->click();
    EXPECT_EQ(messages, QStringList{"公差必须大于0,请重新设置"}) << "before the empty path is named";
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), tolerance);
    EXPECT_EQ(tolerance->selectedText(), QStringLiteral("0"));

    struct Case {
        QString typedPath;
        const char* message;
    };
    const QString missing = QString::fromStdString((folder / "missing.stl").string());
    for (const Case& c : {Case{QString(), "零件文件不能为空,请重新设置"}, Case{missing, "无效零件文件"}}) {
        SCOPED_TRACE(c.message);
        messages.clear();
        // The tolerance is set back to 0.05 each time, so the path is the only field at fault.
        type(tolerance, QStringLiteral("0.05"));
        type(path, c.typedPath);
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), path);
        EXPECT_EQ(path->selectedText(), c.typedPath);
    }

    messages.clear();
    const QString part = file("part.stl");
    type(path, part);
    type(tolerance, QStringLiteral("0.02"));
    QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_EQ(shown.Path(), part);
    EXPECT_EQ(shown.Tolerance(), QStringLiteral("0.02"));
}

// The dialog starts with ShowPart unchecked. Choosing a 255-character path is refused with
// "无效文件名", while choosing a valid file fills the path and checks ShowPart.
TEST_F(PartImportDlgTest, BrowseRefusesAPathTooLongAndAChosenFileChecksShowPart)
{
    const QString start = file("start.stl");
    CPartImportDlg& shown = open(start, QStringLiteral("0.05"), PartLook{Qt::red, false, true});
    ASSERT_FALSE(shown.ShowPartBox()->isChecked());

    // 255 characters of path: the file exists, the dialog still refuses it.
    std::filesystem::path deep = folder.path() / std::string(100, 'a') / std::string(100, 'b');
    std::filesystem::create_directories(deep);
    // The file name takes whatever length is left after the deep folder and its separator. Its
    // rest - 4 letters plus ".stl" make it exactly rest characters long, so the whole path comes
    // to 255.
    const std::size_t rest = 255 - (deep.string().size() + 1);
    ASSERT_GT(rest, 4u);
    const std::filesystem::path tooLong = folder.write((deep / (std::string(rest - 4, 'c') + ".stl")).string(), "");
    ASSERT_EQ(tooLong.string().size(), 255u);

    QStringList seen;
    // Arranges an answer for the next file dialog. The answer records the dialog's title, starting
    // folder and name filters, then selects chosen and accepts.
    const auto choose = [&seen](const std::filesystem::path& chosen) {
        testsupport::answerNextModal<QFileDialog>([&seen, chosen](QFileDialog& files) {
            seen = QStringList{files.windowTitle(), files.directory().absolutePath()} + files.nameFilters();
            files.selectFile(QString::fromStdString(chosen.string()));
            QMetaObject::invokeMethod(&files, "accept");
        });
    };
    choose(tooLong);
    QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"无效文件名"});
    EXPECT_EQ(shown.PathEdit()->text(), start) << "the edit keeps its text";
    EXPECT_FALSE(shown.ShowPartBox()->isChecked());
    // The file dialog opens in the folder of the current path start.stl, which is the temporary
    // folder. It offers four filters in this order.
    EXPECT_EQ(seen, (QStringList{"导入零件", QString::fromStdString(folder.path().string()), "STL Files (*.stl *.STL)",
                                 "IGES Files (*.iges *.igs *.IGES *.IGS)", "STEP Files (*.step *.stp *.STEP *.STP)",
                                 "All Files (*)"}));

    messages.clear();
    const QString chosen = file("chosen.igs");
    choose(chosen.toStdString());
    QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(shown.PathEdit()->text(), chosen);
    EXPECT_TRUE(shown.ShowPartBox()->isChecked());
    QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    ASSERT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_EQ(shown.Path(), chosen);
    EXPECT_TRUE(shown.ShowPart());
}

// When the third look flag is false, the colour label, swatch, button and ShowPart box are all
// hidden. In both cases, 确定 returns the starting colour and the ShowPart flag unchanged.
TEST_F(PartImportDlgTest, WithoutALoadedProgramTheColourControlsHideAndTheStartingLookComesBack)
{
    const QColor start(12, 34, 56);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "not loaded");
        CPartImportDlg& shown = open(file("p.stl"), QStringLiteral("0.05"), PartLook{start, true, loaded});
        for (QWidget* control :
             {static_cast<QWidget*>(shown.ColorLabel()), static_cast<QWidget*>(shown.Swatch()),
              static_cast<QWidget*>(shown.ColorButton()), static_cast<QWidget*>(shown.ShowPartBox())}) {
            EXPECT_EQ(control->isVisible(), loaded);
        }
        EXPECT_EQ(shown.Swatch()->Color(), start);
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
        ASSERT_EQ(shown.result(), QDialog::Accepted);
        EXPECT_EQ(shown.Color(), start);
        EXPECT_TRUE(shown.ShowPart());
    }
}

// The colour dialog opens on the swatch's colour, and an accepted choice replaces it. After a
// rejected dialog, clicking ShowPart unchecks it because the look started with that flag set.
TEST_F(PartImportDlgTest, TheColourButtonOpensTheColourDialogOnThePartColour)
{
    CPartImportDlg& shown = open(file("p.stl"), QStringLiteral("0.05"), PartLook{QColor(200, 10, 10), true, true});
    QColor offered;
    testsupport::answerNextModal<QColorDialog>([&offered](QColorDialog& colours) {
        offered = colours.currentColor();
        colours.setCurrentColor(QColor(0, 128, 255));
        colours.accept();
    });
    QTest::mouseClick(shown.ColorButton(), Qt::LeftButton);
    EXPECT_EQ(offered, QColor(200, 10, 10));
    EXPECT_EQ(shown.Swatch()->Color(), QColor(0, 128, 255));
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(Qt::green);
        colours.reject();
    });
    QTest::mouseClick(shown.ColorButton(), Qt::LeftButton);
    QTest::mouseClick(shown.ShowPartBox(), Qt::LeftButton);
    QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    ASSERT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_EQ(shown.Color(), QColor(0, 128, 255)) << "a cancelled colour dialog changes nothing";
    EXPECT_FALSE(shown.ShowPart());
}

// Return in the path edit or the tolerance edit neither closes the dialog nor raises a message.
// Escape hides the dialog and rejects it.
TEST_F(PartImportDlgTest, EnterDoesNothingAndEscCancels)
{
    CPartImportDlg& shown = open(file("p.stl"), QStringLiteral("0.05"));
    for (QWidget* field : {static_cast<QWidget*>(shown.PathEdit()), static_cast<QWidget*>(shown.ToleranceEdit())}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(shown.isVisible());
    }
    EXPECT_TRUE(messages.isEmpty());
    QTest::keyClick(shown.PathEdit(), Qt::Key_Escape);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.result(), QDialog::Rejected);
}

}  // namespace
